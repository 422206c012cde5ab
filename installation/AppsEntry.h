#pragma once
// The installation's entry in the system's list of programs (Settings >
// Apps, the control panel's Programs and Features): the values of one
// Uninstall key, the current user's or, for an installation of every
// user's, the machine's (AppsEntries.h, which also says which key holds
// which installation's entry). Texts are GBK and reach the registry through the wide
// functions, converted with code page 936.

#include <cstdint>
#include <vector>

#include "text/ByteBlock.h"
#include "win/RegistryValues.h"

// The key below HKEY_CURRENT_USER of the latest installation's entry.
inline constexpr wchar_t kAppsEntryKey[] =
    L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Norvane";
// The entry's DisplayName and Publisher. The build's package manifest reads
// these two lines and the key above (tools/make-package-manifest.py): plain
// ASCII literals, each on its own line.
inline constexpr char kAppsEntryDisplayName[] = "Norvane";
inline constexpr char kAppsEntryPublisher[] = "Norvane";
// The entry's Language: the product's, Chinese (PRC), LCID 0x0804.
inline constexpr std::uint32_t kAppsEntryLanguage = 2052;

struct AppsEntry {
  AnsiText displayName;            // DisplayName: "Norvane"
  AnsiText displayIcon;            // DisplayIcon: the installed Norvane.exe
  AnsiText installLocation;        // InstallLocation: the product folder, no final backslash
  AnsiText uninstallString;        // UninstallString: the uninstaller's path in quotes
  AnsiText quietUninstallString;   // QuietUninstallString: the same followed by " /S"
  AnsiText displayVersion;         // DisplayVersion: the installer's product version
  AnsiText publisher;              // Publisher
  std::uint32_t estimatedSizeKiB;  // EstimatedSize (REG_DWORD)
  AnsiText installDate;            // InstallDate: YYYYMMDD, the local date of the installation
  std::uint32_t language;          // Language (REG_DWORD): kAppsEntryLanguage
  // NoModify and NoRepair are always 1 (REG_DWORD): the entry offers only
  // removal.
};

// The entry of an installation into productFolder (ending in a backslash)
// on installDate (InstallDateText).
AppsEntry AppsEntryFor(const AnsiText& productFolder, const AnsiText& version,
                       std::uint32_t estimatedSizeKiB, const AnsiText& installDate);

// The InstallDate form of a date: eight digits, YYYYMMDD.
AnsiText InstallDateText(unsigned year, unsigned month, unsigned day);
// InstallDateText of today, the local date (GetLocalTime).
AnsiText TodaysInstallDate();

// The entry's values as the registry stores them (REG_SZ texts in UTF-16
// with their null, REG_DWORD numbers), in the order above.
std::vector<RegistryValue> AppsEntryValues(const AppsEntry& entry);
