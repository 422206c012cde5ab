/*
 * Keeps the Uninstall entries of several installations side by side: one main key, which the
 * latest installation takes, and a key of its own for each other folder. Every change starts from
 * a snapshot of all these keys, sorts the entries into the folder's own, those whose uninstaller
 * is gone and those still standing, and puts the snapshot back if a step fails. New or moved
 * entries are written before old keys are deleted. A sequence number in each entry tells which
 * installation is the newest.
 */
#include "installation/AppsEntries.h"

#include <algorithm>

#include "installation/JournalIdentity.h"
#include "text/PathCompare.h"
#include "text/TextConversion.h"
#include "win/FileCalls.h"
#include "win/FileIdentity.h"

namespace {

constexpr wchar_t kSequenceName[] = L"NorvaneSequence";

// kAppsEntryKey split at its last backslash: the Uninstall key's path and
// the main entry's name.
std::wstring UninstallKeyPath() {
  const std::wstring main = kAppsEntryKey;
  return main.substr(0, main.rfind(L'\\'));
}

std::wstring MainKeyName() {
  const std::wstring main = kAppsEntryKey;
  return main.substr(main.rfind(L'\\') + 1);
}

std::wstring KeyPath(const std::wstring& keyName) {
  return UninstallKeyPath() + L"\\" + keyName;
}

// Key names compare as the registry compares them: letter case aside.
bool SameKeyName(const std::wstring& a, const std::wstring& b) {
  return CompareStringOrdinal(a.c_str(), static_cast<int>(a.size()), b.c_str(),
                              static_cast<int>(b.size()), TRUE) == CSTR_EQUAL;
}

bool IsMain(const StoredAppsEntry& entry) {
  return SameKeyName(entry.keyName, MainKeyName());
}

// "Norvane" or "Norvane.<anything>".
bool IsEntryKeyName(const std::wstring& name) {
  const std::wstring main = MainKeyName();
  // At least one character must follow the dot: "Norvane.x" is an entry, "Norvane." and "Norvane2"
  // are not.
  return SameKeyName(name, main) || (name.size() > main.size() + 1 &&
                                     SameKeyName(name.substr(0, main.size() + 1), main + L"."));
}

std::optional<std::wstring> Text(const StoredAppsEntry& entry, const wchar_t* name) {
  const RegistryValue* value = FindValue(entry.values, name);
  return value ? TextOf(*value) : std::nullopt;
}

std::uint32_t SequenceOf(const StoredAppsEntry& entry) {
  const RegistryValue* value = FindValue(entry.values, kSequenceName);
  // A missing value or one that is no number counts as 0, so such an entry ranks as the oldest.
  return value ? NumberOf(*value).value_or(0) : 0;
}

// The entry's InstallLocation as GBK; none without one or when it has no
// exact GBK form (no installation from here wrote it).
std::optional<AnsiText> LocationOf(const StoredAppsEntry& entry) {
  const std::optional<std::wstring> location = Text(entry, L"InstallLocation");
  AnsiText text;
  if (!location || !WideToGbkExact(*location, text))
    return std::nullopt;
  return text;
}

// The same for the log and for a key name, with the code page's default
// character where GBK has none.
AnsiText LocationText(const StoredAppsEntry& entry) {
  const RegistryValue* value = FindValue(entry.values, L"InstallLocation");
  return value && value->type == REG_SZ ? WideToText(value->data) : AnsiText();
}

// The uninstaller the entry names: its UninstallString without the quotes
// around the path.
std::optional<std::wstring> UninstallerOf(const StoredAppsEntry& entry) {
  std::optional<std::wstring> command = Text(entry, L"UninstallString");
  if (!command || command->empty())
    return std::nullopt;
  if (command->front() != L'"')
    return command;
  const std::size_t end = command->find(L'"', 1);
  if (end == std::wstring::npos)
    return std::nullopt;
  return command->substr(1, end - 1);
}

// The uninstaller the entry names no longer exists (its folder may be gone
// too). An entry that names none, or one the system cannot look at for
// another reason, is not taken for gone.
bool UninstallerGone(const StoredAppsEntry& entry) {
  const std::optional<std::wstring> uninstaller = UninstallerOf(entry);
  return uninstaller && PathIsMissing(*uninstaller);
}

// The entry's InstallLocation names productFolder: letter case aside, or as
// the same file-system object.
bool NamesFolder(const StoredAppsEntry& entry, const AnsiText& productFolder) {
  const std::optional<AnsiText> location = LocationOf(entry);
  if (!location)
    return false;
  if (SamePath(*location + "\\", productFolder))
    return true;
  std::wstring wideLocation;
  std::wstring wideFolder;
  if (!GbkToWideExact(*location, wideLocation) || !GbkToWideExact(productFolder, wideFolder))
    return false;
  const std::optional<FileIdentity> here = IdentityOfPath(wideFolder);
  // The test of here is needed: two folders that cannot be identified would both give an empty
  // optional, and those compare equal.
  return here && IdentityOfPath(wideLocation) == here;
}

// The values with DisplayName set for the main key or for a folder's own.
std::vector<RegistryValue> AsMain(std::vector<RegistryValue> values) {
  PutValue(values, TextValue(L"DisplayName", GbkToWideString(kAppsEntryDisplayName)));
  return values;
}

// The location goes into the name, as in "(D:\Norvane)", so that several installations can be told
// apart in the list.
std::vector<RegistryValue> AsFoldersOwn(const StoredAppsEntry& entry) {
  std::vector<RegistryValue> values = entry.values;
  PutValue(values,
           TextValue(L"DisplayName", GbkToWideString(kAppsEntryDisplayName) + L" (" +
                                         Text(entry, L"InstallLocation").value_or(L"") + L")"));
  return values;
}

// The key of the entry's own folder: "Norvane.<ProductFolderKey>".
std::wstring FoldersOwnKeyName(const StoredAppsEntry& entry) {
  // Uses LocationText, not LocationOf, so that an entry whose location has no exact GBK form still
  // gets a key name.
  return MainKeyName() + L"." + ProductFolderKey(LocationText(entry) + "\\");
}

bool DeleteEntries(const AppsEntryRoot& root, const std::vector<std::wstring>& keyNames) {
  // Stops at the first key that cannot be deleted; an empty list succeeds.
  return std::all_of(keyNames.begin(), keyNames.end(), [&](const std::wstring& name) {
    return DeleteKey(root.key, KeyPath(name), root.view);
  });
}

void Forget(std::vector<std::wstring>& keyNames, const std::wstring& name) {
  std::erase_if(keyNames, [&](const std::wstring& other) { return SameKeyName(other, name); });
}

// Makes productFolder's entry the main one. It stops at the first failure and undoes nothing
// itself: RegisterAppsEntry restores the snapshot.
bool WriteAsLatest(const AppsEntryRoot& root, const AppsEntriesSnapshot& entries,
                   const AnsiText& productFolder, const AppsEntry& entry) {
  std::vector<RegistryValue> values;
  bool reused = false;
  std::uint32_t sequence = 0;
  const StoredAppsEntry* otherMain = nullptr;
  std::vector<std::wstring> deleted;
  for (const StoredAppsEntry& stored : entries) {
    // The highest number over all entries counts, even those about to be deleted: with 3 and 7
    // stored, the new entry gets 8.
    sequence = std::max(sequence, SequenceOf(stored));
    if (NamesFolder(stored, productFolder)) {
      // The folder may have several entries. The first one found supplies the old values, unless
      // the main one is among them, which wins wherever it comes.
      if (!reused || IsMain(stored))
        values = stored.values;
      reused = true;
      if (!IsMain(stored))
        deleted.push_back(stored.keyName);
    } else if (UninstallerGone(stored)) {
      // A main key whose uninstaller is gone is not listed for deletion, because the new entry is
      // written over it below.
      if (!IsMain(stored))
        deleted.push_back(stored.keyName);
    } else if (IsMain(stored)) {
      otherMain = &stored;
    }
  }
  // Laid over the old values, so that values this entry does not set are carried along.
  for (const RegistryValue& value : AppsEntryValues(entry))
    PutValue(values, value);
  PutValue(values, NumberValue(kSequenceName, sequence + 1));
  // Another installation still standing in the main key moves to its own key first; the write to
  // the main key below would otherwise lose it.
  if (otherMain != nullptr) {
    const std::wstring own = FoldersOwnKeyName(*otherMain);
    if (!ReplaceKey(root.key, KeyPath(own), root.view, AsFoldersOwn(*otherMain)))
      return false;
    // That key may have been listed as stale in the loop; deleting it now would remove the entry
    // just moved there.
    Forget(deleted, own);
  }
  return ReplaceKey(root.key, kAppsEntryKey, root.view, AsMain(std::move(values))) &&
         DeleteEntries(root, deleted);
}

}  // namespace

std::optional<AppsEntriesSnapshot> SnapshotAppsEntries(const AppsEntryRoot& root) {
  const std::optional<std::vector<std::wstring>> names =
      SubkeyNames(root.key, UninstallKeyPath(), root.view);
  if (!names)
    return std::nullopt;
  AppsEntriesSnapshot entries;
  for (const std::wstring& name : *names) {
    // Keys of other programs are left out here, which also keeps RestoreAppsEntries from ever
    // deleting them.
    if (!IsEntryKeyName(name))
      continue;
    std::optional<std::vector<RegistryValue>> values =
        ReadKeyValues(root.key, KeyPath(name), root.view);
    // One unreadable entry fails the whole snapshot: if it were skipped, a later restore would
    // take its key for an added one and delete it.
    if (!values)
      return std::nullopt;
    entries.push_back({name, *std::move(values)});
  }
  return entries;
}

// Deletes the entry keys that the snapshot does not know, then writes back each one it does,
// whether or not it was changed.
bool RestoreAppsEntries(const AppsEntryRoot& root, const AppsEntriesSnapshot& snapshot) {
  const std::optional<AppsEntriesSnapshot> now = SnapshotAppsEntries(root);
  if (!now)
    return false;
  std::vector<std::wstring> added;
  for (const StoredAppsEntry& entry : *now) {
    const auto same = [&](const StoredAppsEntry& kept) {
      return SameKeyName(kept.keyName, entry.keyName);
    };
    if (std::none_of(snapshot.begin(), snapshot.end(), same))
      added.push_back(entry.keyName);
  }
  bool whole = DeleteEntries(root, added);
  // ReplaceKey stands before whole in the condition, so the remaining entries are still written
  // after one has failed.
  for (const StoredAppsEntry& entry : snapshot)
    whole = ReplaceKey(root.key, KeyPath(entry.keyName), root.view, entry.values) && whole;
  return whole;
}

bool RegisterAppsEntry(const AppsEntryRoot& root, const AnsiText& productFolder,
                       const AppsEntry& entry) {
  const std::optional<AppsEntriesSnapshot> before = SnapshotAppsEntries(root);
  if (!before)
    return false;
  // Nothing has been changed when the snapshot fails, so only a failure from here on needs the
  // restore.
  if (WriteAsLatest(root, *before, productFolder, entry))
    return true;
  RestoreAppsEntries(root, *before);
  return false;
}

std::optional<AppsEntryRemoval> RemoveAppsEntriesOf(const AppsEntryRoot& root,
                                                    const AnsiText& productFolder) {
  const std::optional<AppsEntriesSnapshot> before = SnapshotAppsEntries(root);
  if (!before)
    return std::nullopt;
  AppsEntryRemoval removal;
  const StoredAppsEntry* main = nullptr;
  const StoredAppsEntry* newest = nullptr;
  std::vector<std::wstring> deleted;
  for (const StoredAppsEntry& stored : *before) {
    // Tested before UninstallerGone, so the folder's own entries count as removed and not as
    // dropped, even when their uninstaller has already been deleted.
    if (NamesFolder(stored, productFolder)) {
      removal.removed = true;
      deleted.push_back(stored.keyName);
    } else if (UninstallerGone(stored)) {
      removal.dropped.push_back(LocationText(stored));
      deleted.push_back(stored.keyName);
    } else if (IsMain(stored)) {
      main = &stored;
    } else if (newest == nullptr || SequenceOf(stored) > SequenceOf(*newest)) {
      newest = &stored;
    }
  }
  bool whole = true;
  if (main != nullptr) {
    removal.kept = LocationText(*main);
  } else if (newest != nullptr) {
    // Promoted before anything is deleted: the main key is never missing
    // while another installation stands.
    whole = ReplaceKey(root.key, kAppsEntryKey, root.view, AsMain(newest->values));
    // The main key was listed if it belonged to the removed folder or was stale. It now holds the
    // promoted entry, so it must leave the list, and that entry's former key joins it.
    Forget(deleted, MainKeyName());
    deleted.push_back(newest->keyName);
    removal.promoted = LocationText(*newest);
  }
  // After a failed promotion nothing is deleted. With no installation left standing, the list
  // holds every entry, the main key included.
  if (whole && DeleteEntries(root, deleted))
    return removal;
  RestoreAppsEntries(root, *before);
  return std::nullopt;
}

std::vector<AnsiText> StandingAppsEntryLocations(const AppsEntryRoot& root) {
  // A failed snapshot gives an empty list, which the caller cannot tell from having no entries.
  AppsEntriesSnapshot entries = SnapshotAppsEntries(root).value_or(AppsEntriesSnapshot{});
  std::erase_if(entries, [](const StoredAppsEntry& entry) {
    return UninstallerGone(entry) || !LocationOf(entry);
  });
  // The main entry comes first whatever its number, then the others from newest to oldest; equal
  // numbers keep the snapshot's order.
  std::stable_sort(entries.begin(), entries.end(),
                   [](const StoredAppsEntry& a, const StoredAppsEntry& b) {
                     if (IsMain(a) != IsMain(b))
                       return IsMain(a);
                     return SequenceOf(a) > SequenceOf(b);
                   });
  std::vector<AnsiText> locations;
  // Each remaining entry has a location, as those without one were erased above.
  for (const StoredAppsEntry& entry : entries)
    locations.push_back(*LocationOf(entry));
  return locations;
}
