#pragma once
// Which Uninstall key holds which installation's entry (AppsEntry.h), so
// that every installation that stands is listed in Settings > Apps with an
// uninstall string that removes exactly it, however many folders hold one:
//
// - Norvane (kAppsEntryKey) is the latest standing installation's: the key
//   the package manager matches the package by (its ProductCode), and the
//   one an unattended run without /D= follows;
// - Norvane.<ProductFolderKey of its product folder> is each other standing
//   installation's, with the same values but for its DisplayName,
//   "Norvane (<product folder>)": Settings shows name, publisher, version,
//   date and size, which would make two lines of the same installer alike;
// - NorvaneSequence (REG_DWORD, the installer's own) orders them: one more
//   than the highest among the entries when an installation writes it.
//
// An installation takes its folder's entry, wherever it is, as the main
// one; the main one of another standing folder becomes that folder's own.
// The uninstaller removes exactly its folder's entries and, when the main
// one goes, promotes the newest other standing one. An entry whose
// uninstaller (the path its UninstallString names) no longer exists, its
// folder deleted, moved or renamed, starts nothing: it is dropped wherever a
// registration or a removal meets it. Each change is whole or none: a step
// that fails puts every entry back as it was.
//
// A folder's entries are found by their InstallLocation as the file system
// names folders: letter case aside, or as the same file-system object
// (another drive letter, the short name). Nothing else below Uninstall is
// read or changed.

#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "installation/AppsEntry.h"
#include "installation/InstallationScope.h"
#include "text/ByteBlock.h"
#include "win/RegistryValues.h"

// Where the entries are kept: the root below which kAppsEntryKey's path
// lies, and the registry view every access adds to its mask.
struct AppsEntryRoot {
  HKEY key;     // HKEY_CURRENT_USER for an installation of the current user's
  REGSAM view;  // 0 below HKEY_CURRENT_USER, which has one view
};

// The current user's entries: what an installation for this user writes.
inline AppsEntryRoot CurrentUserAppsEntries() {
  return {HKEY_CURRENT_USER, 0};
}

// The machine's entries, for installations of every user's: below
// HKEY_LOCAL_MACHINE in its 32-bit view (KEY_WOW64_32KEY), where a 32-bit
// program's entries live on 64-bit Windows (a 32-bit process is redirected
// there anyway; the flag says so wherever a key is opened).
inline AppsEntryRoot MachineAppsEntries() {
  return {HKEY_LOCAL_MACHINE, KEY_WOW64_32KEY};
}

// The scope's entries (InstallationScope.h).
inline AppsEntryRoot AppsEntriesOf(InstallationScope scope) {
  return scope == InstallationScope::kMachine ? MachineAppsEntries() : CurrentUserAppsEntries();
}

// One entry as stored.
struct StoredAppsEntry {
  std::wstring keyName;               // below Uninstall: "Norvane" or "Norvane.<key>"
  std::vector<RegistryValue> values;  // every value, as the registry enumerates them
  bool operator==(const StoredAppsEntry&) const = default;
};
using AppsEntriesSnapshot = std::vector<StoredAppsEntry>;

// Every entry below root, in the order the registry lists the keys (no
// Uninstall key: none); none when a key cannot be listed or read.
std::optional<AppsEntriesSnapshot> SnapshotAppsEntries(const AppsEntryRoot& root);

// The entries as the snapshot had them: every entry key it does not hold
// deleted, each it holds with exactly its values. False when a step fails.
bool RestoreAppsEntries(const AppsEntryRoot& root, const AppsEntriesSnapshot& snapshot);

// Writes entry (of the installation into productFolder, with its final
// backslash) as the main entry, over the values of that folder's earlier
// entry (a value of its own that the installer does not write stays), with
// the next NorvaneSequence; the main entry of another standing installation
// moves to that folder's own key, and every other entry of productFolder
// and every entry whose uninstaller is gone is deleted. False, with every
// entry as it was, when a step fails.
bool RegisterAppsEntry(const AppsEntryRoot& root, const AnsiText& productFolder,
                       const AppsEntry& entry);

// What removing an installation's entries did. Locations are the entries'
// InstallLocation in GBK.
struct AppsEntryRemoval {
  bool removed = false;              // an entry of this installation's was deleted
  std::optional<AnsiText> promoted;  // the installation whose entry became the main one
  std::optional<AnsiText> kept;      // the main entry's, another standing installation's
  std::vector<AnsiText> dropped;     // entries deleted because their uninstaller is gone
};

// Deletes every entry of the installation in productFolder (with its final
// backslash) and every entry whose uninstaller is gone; when then no
// standing installation's entry is the main one, the newest other standing
// entry (the highest NorvaneSequence) becomes it, its DisplayName "Norvane"
// again. None, with every entry as it was, when a step fails.
std::optional<AppsEntryRemoval> RemoveAppsEntriesOf(const AppsEntryRoot& root,
                                                    const AnsiText& productFolder);

// The InstallLocation of every entry whose uninstaller stands, the latest
// installation first: the main entry, then the others by NorvaneSequence,
// highest first. Locations without an exact GBK form are left out.
std::vector<AnsiText> StandingAppsEntryLocations(const AppsEntryRoot& root);
