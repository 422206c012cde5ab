#include "installation/AppsEntry.h"

#include <windows.h>

#include <string>

#include "installation/ProductFiles.h"
#include "text/PathCompare.h"
#include "text/TextConversion.h"
#include "text/ZeroPadded.h"
#include "win/FileIdentity.h"
#include "win/RegistryKey.h"

namespace {

bool SetText(HKEY key, const wchar_t* name, const AnsiText& value) {
  const std::wstring wide = GbkToWideString(value);
  const DWORD bytes = static_cast<DWORD>((wide.size() + 1) * sizeof(wchar_t));
  return RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(wide.c_str()), bytes) ==
         ERROR_SUCCESS;
}

bool SetNumber(HKEY key, const wchar_t* name, DWORD value) {
  return RegSetValueExW(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value),
                        sizeof(value)) == ERROR_SUCCESS;
}

HKEY RootOf(InstallationScope scope) {
  return scope == InstallationScope::kMachine ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER;
}

// The view every access to the key asks for: the 32-bit one below
// HKEY_LOCAL_MACHINE (a 32-bit program is redirected there anyway on 64-bit
// Windows; the flag says so wherever the key is opened), none below
// HKEY_CURRENT_USER, which has one view.
REGSAM ViewOf(InstallationScope scope) {
  return scope == InstallationScope::kMachine ? KEY_WOW64_32KEY : 0;
}

RegistryKey CreateEntryKey(InstallationScope scope) {
  RegistryKey key;
  if (RegCreateKeyExW(RootOf(scope), kAppsEntryKey, 0, nullptr, 0, KEY_SET_VALUE | ViewOf(scope),
                      nullptr, key.Put(), nullptr) != ERROR_SUCCESS)
    key.Reset();
  return key;
}

RegistryKey OpenEntryKey(InstallationScope scope) {
  RegistryKey key;
  if (RegOpenKeyExW(RootOf(scope), kAppsEntryKey, 0, KEY_QUERY_VALUE | ViewOf(scope), key.Put()) !=
      ERROR_SUCCESS)
    key.Reset();
  return key;
}

bool DeleteEntryKey(InstallationScope scope) {
  const LSTATUS status = RegDeleteKeyExW(RootOf(scope), kAppsEntryKey, ViewOf(scope), 0);
  return status == ERROR_SUCCESS || status == ERROR_FILE_NOT_FOUND;
}

}  // namespace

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

AppsEntrySnapshot SnapshotAppsEntry(InstallationScope scope) {
  const RegistryKey key = OpenEntryKey(scope);
  if (!key)
    return std::nullopt;
  DWORD longestName = 0;
  DWORD longestData = 0;
  RegQueryInfoKeyW(key.Get(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                   &longestName, &longestData, nullptr, nullptr);
  std::vector<RegistryValue> values;
  for (DWORD index = 0;; ++index) {
    std::wstring name(longestName + 1, L'\0');
    std::vector<std::uint8_t> data(longestData);
    DWORD nameLength = longestName + 1;
    DWORD dataLength = longestData;
    DWORD type = 0;
    if (RegEnumValueW(key.Get(), index, name.data(), &nameLength, nullptr, &type, data.data(),
                      &dataLength) != ERROR_SUCCESS)
      break;
    name.resize(nameLength);
    data.resize(dataLength);
    values.push_back({std::move(name), type, std::move(data)});
  }
  return values;
}

bool WriteAppsEntry(InstallationScope scope, const AppsEntry& entry) {
  const RegistryKey key = CreateEntryKey(scope);
  return key && SetText(key.Get(), L"DisplayName", entry.displayName) &&
         SetText(key.Get(), L"DisplayIcon", entry.displayIcon) &&
         SetText(key.Get(), L"InstallLocation", entry.installLocation) &&
         SetText(key.Get(), L"UninstallString", entry.uninstallString) &&
         SetText(key.Get(), L"QuietUninstallString", entry.quietUninstallString) &&
         SetText(key.Get(), L"DisplayVersion", entry.displayVersion) &&
         SetText(key.Get(), L"Publisher", entry.publisher) &&
         SetNumber(key.Get(), L"EstimatedSize", entry.estimatedSizeKiB) &&
         SetText(key.Get(), L"InstallDate", entry.installDate) &&
         SetNumber(key.Get(), L"Language", entry.language) &&
         SetNumber(key.Get(), L"NoModify", 1) && SetNumber(key.Get(), L"NoRepair", 1);
}

bool RestoreAppsEntry(InstallationScope scope, const AppsEntrySnapshot& snapshot) {
  if (!DeleteEntryKey(scope))
    return false;
  if (!snapshot)
    return true;
  const RegistryKey key = CreateEntryKey(scope);
  if (!key)
    return false;
  for (const RegistryValue& value : *snapshot) {
    if (RegSetValueExW(key.Get(), value.name.c_str(), 0, value.type, value.data.data(),
                       static_cast<DWORD>(value.data.size())) != ERROR_SUCCESS)
      return false;
  }
  return true;
}

namespace {

// A text value of the present key; none without a key or value, or when it
// has no exact GBK form.
std::optional<AnsiText> EntryText(InstallationScope scope, const wchar_t* name) {
  const RegistryKey key = OpenEntryKey(scope);
  if (!key)
    return std::nullopt;
  wchar_t value[MAX_PATH * 2] = {};
  DWORD bytes = sizeof(value) - sizeof(wchar_t);  // room for a terminator it may lack
  DWORD type = 0;
  if (RegQueryValueExW(key.Get(), name, nullptr, &type, reinterpret_cast<BYTE*>(value), &bytes) !=
          ERROR_SUCCESS ||
      type != REG_SZ)
    return std::nullopt;
  AnsiText text;
  if (!WideToGbkExact(std::wstring(value, bytes / sizeof(wchar_t)).c_str(), text))
    return std::nullopt;
  return text;
}

// The uninstaller the entry names: its UninstallString without the quotes
// around the path.
std::optional<AnsiText> EntryUninstaller(InstallationScope scope) {
  std::optional<AnsiText> command = EntryText(scope, L"UninstallString");
  if (!command || command->empty())
    return std::nullopt;
  if (command->front() != '"')
    return command;
  const std::size_t end = command->find('"', 1);
  if (end == AnsiText::npos)
    return std::nullopt;
  return command->substr(1, end - 1);
}

// Nothing stands at path any more (its folder may be gone too).
bool NoLongerExists(const AnsiText& path) {
  std::wstring wide;
  if (!GbkToWideExact(path, wide))
    return false;
  if (GetFileAttributesW(wide.c_str()) != INVALID_FILE_ATTRIBUTES)
    return false;
  const DWORD error = GetLastError();
  return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

bool NamesFolder(const AnsiText& location, const AnsiText& productFolder) {
  if (SamePath(location + "\\", productFolder))
    return true;
  std::wstring wideLocation;
  std::wstring wideFolder;
  if (!GbkToWideExact(location, wideLocation) || !GbkToWideExact(productFolder, wideFolder))
    return false;
  const std::optional<FileIdentity> here = IdentityOfPath(wideFolder);
  return here && IdentityOfPath(wideLocation) == here;
}

}  // namespace

std::optional<AnsiText> AppsEntryLocation(InstallationScope scope) {
  return EntryText(scope, L"InstallLocation");
}

bool RemoveAppsEntryOf(InstallationScope scope, const AnsiText& productFolder) {
  const std::optional<AnsiText> location = AppsEntryLocation(scope);
  const std::optional<AnsiText> uninstaller = EntryUninstaller(scope);
  const bool ours = location && NamesFolder(*location, productFolder);
  const bool orphaned = uninstaller && NoLongerExists(*uninstaller);
  if (!ours && !orphaned)
    return true;
  return DeleteEntryKey(scope);
}
