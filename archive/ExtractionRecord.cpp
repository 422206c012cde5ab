#include "archive/ExtractionRecord.h"

#include <windows.h>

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
  for (auto file = record.createdFiles.rbegin(); file != record.createdFiles.rend(); ++file) {
    whole = DeleteRecordedFile(*file) && whole;
  }
  for (auto file = record.replacedFiles.rbegin(); file != record.replacedFiles.rend(); ++file) {
    // The replacement may be missing (its writing failed and it was deleted
    // again); the original's rename back then finds the place free.
    const std::wstring path = RecordPathForm(file->path);
    const std::wstring aside = RecordPathForm(file->movedAside);
    whole = !path.empty() && !aside.empty() && DeleteFileAnyAttributes(path) &&
            RenameFile(aside, path) && whole;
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
