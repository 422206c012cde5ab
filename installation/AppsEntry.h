#pragma once
// The installation's entry in the system's list of programs (Settings >
// Apps, the control panel's Programs and Features): the key
// Software\Microsoft\Windows\CurrentVersion\Uninstall\Norvane below
// HKEY_CURRENT_USER for an installation of the current user's, below
// HKEY_LOCAL_MACHINE in its 32-bit view (KEY_WOW64_32KEY, where a 32-bit
// program's entries live on 64-bit Windows) for one of every user's
// (InstallationScope.h). Texts are GBK and reach the registry through the
// wide functions, converted with code page 936.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "installation/InstallationScope.h"
#include "text/ByteBlock.h"

// The key below the scope's root.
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

// What the key holds before it is written, so that a failed installation
// puts it back: none when there is no key; otherwise its values as they
// were (names, types and data).
struct RegistryValue {
  std::wstring name;               // the value's name
  std::uint32_t type;              // REG_SZ, REG_DWORD, ...
  std::vector<std::uint8_t> data;  // its bytes as stored
  bool operator==(const RegistryValue&) const = default;
};
using AppsEntrySnapshot = std::optional<std::vector<RegistryValue>>;
AppsEntrySnapshot SnapshotAppsEntry(InstallationScope scope);

// Each function below works on the scope's key. Writing below
// HKEY_LOCAL_MACHINE needs an administrator.

// Creates the key (or opens the existing one) and writes every value; false
// when any step fails.
bool WriteAppsEntry(InstallationScope scope, const AppsEntry& entry);

// Puts the key back as the snapshot had it: deleted when there was none,
// otherwise holding exactly the snapshot's values. False when that fails.
bool RestoreAppsEntry(InstallationScope scope, const AppsEntrySnapshot& snapshot);

// The InstallLocation of the present key; none without a key or value.
std::optional<AnsiText> AppsEntryLocation(InstallationScope scope);

// Deletes the key when it belongs to the installation in productFolder (its
// InstallLocation names that folder, letter case aside or as the same
// file-system object: another drive letter, the short name), or when the
// uninstaller its UninstallString names no longer exists (the entry of an
// installation since moved or renamed: it can start nothing). A key of
// another installation that stands, or no key, is left alone. False only
// when a key to delete could not be deleted.
bool RemoveAppsEntryOf(InstallationScope scope, const AnsiText& productFolder);
