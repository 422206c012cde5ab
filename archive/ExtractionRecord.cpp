#include "archive/ExtractionRecord.h"

#include <windows.h>

#include <algorithm>

#include "archive/WideFileCalls.h"
#include "text/MovedAsideName.h"
#include "text/PathCompare.h"
#include "win/IndexSpread.h"
#include "win/LinkFreeFolder.h"
#include "win/TreeRemoval.h"

namespace {

// A record path that is not whole GBK names no file this walk made.
bool DeleteRecordedFile(const AnsiText& path) {
  const std::wstring wide = RecordPathForm(path);
  return !wide.empty() && DeleteFileAnyAttributes(wide);
}

// A leftover removed: a file, or a folder of a moved-aside name with its
// whole tree (win/TreeRemoval.h: never through a link, below the folder it
// lies in); true when it is gone, also when it was gone already.
bool RemoveLeftover(const AnsiText& path) {
  const std::wstring wide = RecordPathForm(path);
  const std::size_t separator = wide.rfind(L'\\');
  if (wide.empty() || separator == std::wstring::npos)
    return false;
  const DWORD attributes = GetFileAttributesW(wide.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0 ||
      !IsMovedAsideName(std::wstring_view(wide).substr(separator + 1)))
    return DeleteRecordedFile(path);
  const LinkFreeFolder folder(wide.substr(0, separator));
  return RemoveTreeBelow(folder, wide.substr(separator + 1)) == TreeRemoval::kGone;
}

}  // namespace

bool UndoExtraction(const ExtractionRecord& record, StepHook hook) {
  bool whole = true;
  // The originals first, newest first: a path recorded twice gets back the
  // original the first write moved aside, and a replacement is deleted only
  // when its original is there to take its place. The replacement may be
  // missing already (its writing failed and it was deleted again, or a
  // killed run had not written it).
  const auto& replaced = record.replacedFiles;
  for (auto file = replaced.rbegin(); file != replaced.rend(); ++file) {
    const std::wstring path = RecordPathForm(file->path);
    const std::wstring aside = RecordPathForm(file->movedAside);
    if (aside.empty() || GetFileAttributesW(aside.c_str()) == INVALID_FILE_ATTRIBUTES) {
      // Renamed back already for a later record of the path, or lost.
      const auto later = [&](const ReplacedFile& other) { return other.path == file->path; };
      whole = std::any_of(replaced.rbegin(), file, later) && whole;
      continue;
    }
    whole = !path.empty() && DeleteFileAnyAttributes(path) && RenameFile(aside, path) && whole;
    hook();
  }
  for (auto file = record.createdFiles.rbegin(); file != record.createdFiles.rend(); ++file) {
    whole = DeleteRecordedFile(*file) && whole;
    hook();
  }
  for (auto folder = record.createdFolders.rbegin(); folder != record.createdFolders.rend();
       ++folder) {
    const std::wstring wide = RecordPathForm(*folder);
    if (!wide.empty()) {
      RemoveDirectoryW(wide.c_str());
    }
  }
  // The new folder of each name is gone by now, unless something else put
  // a file into it: then its original cannot go back.
  const auto& folders = record.replacedFolders;
  for (auto folder = folders.rbegin(); folder != folders.rend(); ++folder) {
    const std::wstring path = RecordPathForm(folder->path);
    const std::wstring aside = RecordPathForm(folder->movedAside);
    whole = !path.empty() && !aside.empty() && RenameFile(aside, path) && whole;
    hook();
  }
  return whole;
}

std::vector<AnsiText> CommitExtraction(const ExtractionRecord& record) {
  // Not looked at: the originals go either way, and a journal that does
  // not say so leaves them to the next run as originals, which it deletes
  // once kept.
  if (record.journal != nullptr)
    record.journal->Committed();
  std::vector<AnsiText> left;
  // Over a few threads (win/IndexSpread.h), whether each went in its place.
  std::vector<char> deleted(record.replacedFiles.size(), 0);
  auto deleteOriginal = [&](std::size_t index) {
    deleted[index] = DeleteRecordedFile(record.replacedFiles[index].movedAside) ? 1 : 0;
  };
  SpreadOverThreads(record.replacedFiles.size(), deleteOriginal);
  for (std::size_t index = 0; index < record.replacedFiles.size(); ++index) {
    if (deleted[index] == 0)
      left.push_back(record.replacedFiles[index].movedAside);
  }
  for (const AnsiText& leftover : record.leftovers) {
    if (!RemoveLeftover(leftover))
      left.push_back(leftover);
  }
  for (const ReplacedFolder& folder : record.replacedFolders) {
    const auto same = [&](const AnsiText& other) { return SamePath(other, folder.movedAside); };
    if (std::none_of(left.begin(), left.end(), same))
      left.push_back(folder.movedAside);
  }
  return left;
}

AnsiText OriginalPathOf(const ExtractionRecord& record, const AnsiText& path) {
  const std::wstring key = PathKey(path);
  for (const ReplacedFile& file : record.replacedFiles) {
    if (PathKey(file.path) == key)
      return file.movedAside;
  }
  for (const AnsiText& file : record.createdFiles) {
    if (PathKey(file) == key)
      return {};
  }
  return path;
}
