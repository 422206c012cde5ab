#include "archive/ExtractionRecord.h"

#include <windows.h>

#include "archive/WideFileCalls.h"

AnsiText MovedAsidePath(const AnsiText& path) {
  return path + kMovedAsideSuffix;
}

bool UndoExtraction(const ExtractionRecord& record) {
  bool whole = true;
  for (auto file = record.createdFiles.rbegin(); file != record.createdFiles.rend(); ++file) {
    whole = DeleteFileAnyAttributes(*file) && whole;
  }
  for (auto file = record.replacedFiles.rbegin(); file != record.replacedFiles.rend(); ++file) {
    // The replacement may be missing (its writing failed and it was deleted
    // again); the original's rename back then finds the place free.
    whole =
        DeleteFileAnyAttributes(file->path) && RenameFile(file->movedAside, file->path) && whole;
  }
  for (auto folder = record.createdFolders.rbegin(); folder != record.createdFolders.rend();
       ++folder) {
    RemoveDirectoryW(WideFilePath(*folder).c_str());
  }
  return whole;
}

bool CommitExtraction(const ExtractionRecord& record) {
  bool whole = true;
  for (const ReplacedFile& file : record.replacedFiles) {
    whole = DeleteFileAnyAttributes(file.movedAside) && whole;
  }
  return whole;
}
