#include "archive/ExtractionRecord.h"

#include <windows.h>

#include <algorithm>

#include "archive/WideFileCalls.h"

namespace {

// A record path that is not whole GBK names no file this walk made.
bool DeleteRecordedFile(const AnsiText& path) {
  const std::wstring wide = RecordPathForm(path);
  return !wide.empty() && DeleteFileAnyAttributes(wide);
}

}  // namespace

bool UndoExtraction(const ExtractionRecord& record) {
  bool whole = true;
  // The originals first, newest first: a path recorded twice (two entries
  // of one path) gets back the original the first write moved aside, and a
  // replacement is deleted only when its original is there to take its
  // place. The replacement may be missing already (its writing failed and
  // it was deleted again).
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
  }
  for (auto file = record.createdFiles.rbegin(); file != record.createdFiles.rend(); ++file) {
    whole = DeleteRecordedFile(*file) && whole;
  }
  for (auto folder = record.createdFolders.rbegin(); folder != record.createdFolders.rend();
       ++folder) {
    const std::wstring wide = RecordPathForm(*folder);
    if (!wide.empty()) {
      RemoveDirectoryW(wide.c_str());
    }
  }
  return whole;
}

bool CommitExtraction(const ExtractionRecord& record) {
  bool whole = true;
  for (const ReplacedFile& file : record.replacedFiles) {
    whole = DeleteRecordedFile(file.movedAside) && whole;
  }
  return whole;
}
