#include "app/steps/InstallationJournal.h"

#include <windows.h>

#include <memory>
#include <set>
#include <string>

#include "app/steps/InstallationPlaces.h"
#include "app/steps/InstallerLog.h"
#include "app/InstallerScope.h"
#include "app/steps/PausePoints.h"
#include "extraction/ExtractionRecord.h"
#include "extraction/MovedAside.h"
#include "installation/JournalFile.h"
#include "installation/JournalIdentity.h"
#include "installation/JournalRecovery.h"
#include "shell/ShellFolders.h"
#include "text/PathCompare.h"
#include "text/TextConversion.h"
#include "win/FileCalls.h"
#include "win/MachineFolder.h"
#include "win/WidePath.h"

namespace {

// The record's journal: each line handed to the system before its change.
class InstallationJournal final : public ExtractionJournal {
 public:
  JournalWriter writer;

  bool FolderToCreate(const AnsiText& path) override { return writer.FolderToCreate(path); }
  bool FileToCreate(const AnsiText& path) override { return writer.FileToCreate(path); }
  bool FileToMoveAside(const AnsiText& path, const AnsiText& suffix) override {
    const bool written = writer.FileToMoveAside(path, suffix);
    PauseAfterMoveLine();
    return written;
  }
  bool FolderToMoveAside(const AnsiText& path, const AnsiText& suffix) override {
    const bool written = writer.FolderToMoveAside(path, suffix);
    PauseAfterMoveLine();
    return written;
  }
  bool NotMade(const AnsiText& path) override { return writer.NotMade(path); }
  bool Flush() override { return writer.Flush(); }
  bool Committed() override { return writer.Committed(); }
  void Ended() override { writer.Remove(); }
};

// The journal's GBK path as the wide file calls take it, at any length;
// empty when it is not whole GBK.
std::wstring WideFormOf(const AnsiText& path) {
  std::wstring wide;
  if (!GbkToWideExact(path, wide))
    return {};
  return LongPathForm(wide);
}

bool IsFolder(const AnsiText& path) {
  const std::wstring wide = WideFormOf(path);
  return !wide.empty() && IsFolderAt(wide);
}

bool IsFile(const AnsiText& path) {
  const std::wstring wide = WideFormOf(path);
  return !wide.empty() && IsFileAt(wide);
}

// A leftover is a file or a folder's tree; one that is gone counts as
// deleted.
bool Exists(const AnsiText& path) {
  const std::wstring wide = WideFormOf(path);
  return !wide.empty() && PathExists(wide);
}

// What of an earlier run's journal is still so, as this run takes it over;
// each path once.
Journal StillStanding(const Journal& earlier) {
  Journal standing;
  standing.productFolder = earlier.productFolder;
  std::set<std::wstring> seen;
  const auto first = [&](const AnsiText& path) { return seen.insert(PathKey(path)).second; };
  for (const AnsiText& leftover : earlier.leftovers) {
    if (Exists(leftover) && first(leftover))
      standing.leftovers.push_back(leftover);
  }
  if (earlier.committed) {
    for (const JournalMovedAside& moved : earlier.movedAside) {
      if (IsFile(moved.aside) && first(moved.aside))
        standing.leftovers.push_back(moved.aside);
    }
    for (const JournalMovedAside& moved : earlier.foldersMovedAside) {
      if (IsFolder(moved.aside) && first(moved.aside))
        standing.leftovers.push_back(moved.aside);
    }
    return standing;
  }
  for (const AnsiText& folder : earlier.folders) {
    if (IsFolder(folder) && first(folder))
      standing.folders.push_back(folder);
  }
  for (const JournalMovedAside& moved : earlier.movedAside) {
    if (IsFile(moved.aside) && first(moved.path))
      standing.movedAside.push_back(moved);
  }
  // A folder moved aside whose moved-aside name holds its tree: an original
  // to put back. Its path is the new folder made in its place, the run's
  // (a D line, seen already, unless that line was lost): an undo removes it
  // when empty, so that the original can go back.
  for (const JournalMovedAside& moved : earlier.foldersMovedAside) {
    if (!IsFolder(moved.aside) || !first(moved.aside))
      continue;
    standing.foldersMovedAside.push_back(moved);
    if (IsFolder(moved.path) && first(moved.path))
      standing.folders.push_back(moved.path);
  }
  for (const AnsiText& file : earlier.files) {
    if (IsFile(file) && first(file))
      standing.files.push_back(file);
  }
  return standing;
}

}  // namespace

std::wstring InstallationJournalFolder() {
  const std::wstring parent = WideString(GetSpecialFolder(0, JournalParentCsidl(InstallerScope())));
  if (parent.empty())
    return {};
  return JournalFolderIn(parent);
}

bool StartInstallationJournal(const InstallationPlaces& places, ExtractionRecord& record) {
  RunLog& log = InstallerLog();
  const std::wstring folder = InstallationJournalFolder();
  record.journalFailed = true;
  if (places.wideProductFolder.empty() || folder.empty())
    return false;
  // Every administrator's runs share the machine's journals: no ordinary
  // user may plant one there.
  if (InstallerScope() == InstallationScope::kMachine && !PrepareMachineFolder(folder)) {
    record.failureError = GetLastError();
    return false;
  }
  const StandingJournal standing =
      FindStandingJournal(folder, places.productFolder, places.wideProductFolder);
  const std::wstring& path = standing.path;
  const std::wstring& found = standing.found;
  Journal taken;
  taken.productFolder = places.productFolder;
  taken.asideTag = DrawAsideTag();
  if (standing.stands && !standing.own) {
    // It names nothing this run can trust: set aside, never replaced, and
    // nothing is taken for an original by its form alone.
    const std::wstring aside = SetJournalAside(found, taken.asideTag);
    LogJournalSetAside(log, found, standing.read, aside);
    if (aside.empty()) {
      record.failureError = ERROR_FILE_CORRUPT;
      return false;
    }
  } else if (standing.own) {
    Journal respelled = *standing.own;
    RecoverMovesByTag(respelled);
    const std::uint32_t tag = taken.asideTag;
    taken = StillStanding(respelled);
    taken.asideTag = tag;
    LogJournalTakenOver(log, found, taken);
  }
  auto journal = std::make_unique<InstallationJournal>();
  if (!journal->writer.Start(path, taken)) {
    record.failureError = GetLastError();
    LogJournalNotWritten(log, path, record.failureError);
    return false;
  }
  // What the earlier installer's journal said is in this one now.
  if (found != path)
    DeleteFileW(found.c_str());
  record.journalFailed = false;
  record.asideTag = taken.asideTag;
  record.createdFolders = taken.folders;
  record.createdFiles = taken.files;
  for (const JournalMovedAside& moved : taken.movedAside)
    record.replacedFiles.push_back({moved.path, moved.aside});
  for (const JournalMovedAside& moved : taken.foldersMovedAside)
    record.replacedFolders.push_back({moved.path, moved.aside});
  record.leftovers = taken.leftovers;
  record.journal = std::move(journal);
  return true;
}

bool StartInstallationJournal(const AnsiText& directory, ExtractionRecord& record) {
  return StartInstallationJournal(PlacesOfDirectory(directory), record);
}
