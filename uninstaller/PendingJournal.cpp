/*
 * Finds the journal of a killed installation, adds its entries to a record and deletes it. The
 * constructor settles both fields: no path means no journal to act on, a path alone means an
 * unreadable one, and both mean entries to merge. AddedTo and Remove only read that state.
 */
#include "uninstaller/PendingJournal.h"

#include <windows.h>

#include <algorithm>

#include "installation/JournalIdentity.h"
#include "installation/JournalRecovery.h"
#include "shell/ShellFolders.h"
#include "text/PathCompare.h"
#include "text/TextConversion.h"
#include "win/FileCalls.h"
#include "win/UniqueHandle.h"
#include "win/WidePath.h"

namespace {

// An installation writes its journal through a handle it keeps open for
// writing: an open that shares no writing fails while it runs.
bool HeldByARunningInstallation(const std::wstring& path) {
  const UniqueHandle probe(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                       OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  // Only a sharing violation counts as held; an open that fails for another reason does not.
  return !probe && GetLastError() == ERROR_SHARING_VIOLATION;
}

}  // namespace

PendingJournal::PendingJournal(const AnsiText& productFolder, InstallationScope scope) {
  const std::wstring parent = WideString(GetSpecialFolder(0, JournalParentCsidl(scope)));
  if (parent.empty())
    return;
  const std::wstring journals = JournalFolderIn(parent);
  std::wstring journalPath = JournalPathFor(journals, productFolder);
  // A killed run of the earlier installer named it by the folder's text.
  if (!PathExists(journalPath))
    journalPath = EarlierJournalPathFor(journals, productFolder);
  if (!PathExists(journalPath) ||
      HeldByARunningInstallation(journalPath))
    return;
  std::optional<Journal> journal = ReadJournalFile(journalPath);
  if (journal && !IsJournalOf(*journal, productFolder))
    return;
  // Set before the unreadable case returns, so that Remove still deletes such a journal.
  path = journalPath;
  if (!journal)
    return;
  found = RespelledFor(*journal, productFolder);
  RecoverMovesByTag(*found);
}

InstallationRecord PendingJournal::AddedTo(const InstallationRecord& record) const {
  if (!found)
    return record;
  InstallationRecord journaled = RecordOfJournal(*found);
  journaled.place = record.place;
  InstallationRecord all = MergeRecords(record, journaled);
  // The merged leftovers are replaced by the record's own, then the journal's are added by
  // SamePath: A, B and B, C give A, B, C.
  all.leftovers = record.leftovers;
  for (const AnsiText& leftover : journaled.leftovers) {
    const auto same = [&](const AnsiText& other) { return SamePath(other, leftover); };
    if (std::none_of(all.leftovers.begin(), all.leftovers.end(), same))
      all.leftovers.push_back(leftover);
  }
  return all;
}

void PendingJournal::Remove() const {
  if (path.empty())
    return;
  DeleteFileW(path.c_str());
  // Fails on a folder that is not empty, so other journals keep it.
  RemoveDirectoryW(FolderPartOf(path).c_str());
}
