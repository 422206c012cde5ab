#include "installation/AppsEntry.h"

#include <windows.h>

#include "installation/ProductFiles.h"
#include "text/TextConversion.h"
#include "text/ZeroPadded.h"

AppsEntry AppsEntryFor(const AnsiText& productFolder, const AnsiText& version,
                       std::uint32_t estimatedSizeKiB, const AnsiText& installDate) {
  const AnsiText uninstaller = "\"" + UninstallerPath(productFolder) + "\"";
  return {.displayName = kAppsEntryDisplayName,
          .displayIcon = ProductProgramPath(productFolder),
          .installLocation = productFolder.substr(0, productFolder.size() - 1),
          .uninstallString = uninstaller,
          .quietUninstallString = uninstaller + " /S",
          .displayVersion = version,
          .publisher = kAppsEntryPublisher,
          .estimatedSizeKiB = estimatedSizeKiB,
          .installDate = installDate,
          .language = kAppsEntryLanguage};
}

AnsiText InstallDateText(unsigned year, unsigned month, unsigned day) {
  return ZeroPadded(year, 4) + ZeroPadded(month, 2) + ZeroPadded(day, 2);
}

AnsiText TodaysInstallDate() {
  SYSTEMTIME today{};
  GetLocalTime(&today);
  return InstallDateText(today.wYear, today.wMonth, today.wDay);
}

std::vector<RegistryValue> AppsEntryValues(const AppsEntry& entry) {
  const auto text = [](const wchar_t* name, const AnsiText& value) {
    return TextValue(name, GbkToWideString(value));
  };
  return {text(L"DisplayName", entry.displayName),
          text(L"DisplayIcon", entry.displayIcon),
          text(L"InstallLocation", entry.installLocation),
          text(L"UninstallString", entry.uninstallString),
          text(L"QuietUninstallString", entry.quietUninstallString),
          text(L"DisplayVersion", entry.displayVersion),
          text(L"Publisher", entry.publisher),
          NumberValue(L"EstimatedSize", entry.estimatedSizeKiB),
          NumberValue(L"NoModify", 1),
          NumberValue(L"NoRepair", 1),
          text(L"InstallDate", entry.installDate),
          NumberValue(L"Language", entry.language)};
}
