/*
 * Creates an extraction's folders' and files' entries in the caller's record, so that the work can
 * be undone. A path is first made absolute in two forms, UTF-16 for the file calls and GBK for the
 * record. A file in a folder noted earlier takes a short way, a single create; elsewhere, or when
 * that create meets a file, whatever stands at the path is moved aside before the new file is
 * made. An original enters the record before its replacement exists, so a failed create can still
 * be undone.
 */
#include "archive/ExtractionRecorder.h"

#include <algorithm>

#include "archive/FileSystemPath.h"
#include "archive/WideFileCalls.h"
#include "text/TextConversion.h"

namespace {

// In UTF-16 every backslash is a separator of its own.
std::wstring FolderOf(const std::wstring& absolute) {
  const std::size_t separator = absolute.rfind(L'\\');
  return separator == std::wstring::npos ? std::wstring() : absolute.substr(0, separator);
}

std::wstring WideOf(const AnsiText& gbk) {
  std::wstring wide;
  GbkToWideExact(gbk, wide);
  return wide;
}

bool IsFile(DWORD attributes) {
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

bool IsNotFound(DWORD error) {
  return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

DWORD AttributesOf(const std::wstring& absolute) {
  return GetFileAttributesW(LongPathForm(absolute).c_str());
}

UniqueHandle CreateWithDisposition(const std::wstring& absolute, DWORD access, DWORD sharing,
                                   DWORD disposition, DWORD attributes) {
  return UniqueHandle(CreateFileW(LongPathForm(absolute).c_str(), access, sharing, nullptr,
                                  disposition, attributes, nullptr));
}

}  // namespace

ExtractionRecorder::ExtractionRecorder(ExtractionRecord& record) : record(record) {}

bool ExtractionRecorder::AbsoluteOf(const std::wstring& path, Absolute& absolute) {
  absolute.wide = path.empty() ? std::wstring() : FullFileSystemPathOf(path);
  if (absolute.wide.empty() || !WideToGbkExact(absolute.wide, absolute.gbk)) {
    SetLastError(ERROR_NO_UNICODE_TRANSLATION);
    return false;
  }
  return true;
}

bool ExtractionRecorder::NoteCreatedFolder(const std::wstring& path) {
  Absolute folder;
  // The final backslash goes first, because FolderOf yields D:\a for D:\a\b.txt and the stored
  // folder has to equal that.
  if (!AbsoluteOf(WithoutFinalBackslash(path), folder)) {
    // RemoveDirectoryW may change the last error, so it is set again afterwards.
    RemoveDirectoryW(path.c_str());
    SetLastError(ERROR_NO_UNICODE_TRANSLATION);
    return false;
  }
  record.createdFolders.push_back(folder.gbk);
  // Inserted in sorted place, which the binary search in CreateTargetFile depends on. The
  // comparison is by exact characters: a folder spelled in another case is missed there, and its
  // files take the longer way to the same record.
  createdFolders.insert(std::lower_bound(createdFolders.begin(), createdFolders.end(), folder.wide),
                        folder.wide);
  return true;
}

UniqueHandle ExtractionRecorder::CreateTargetFile(const std::wstring& path, DWORD access,
                                                  DWORD sharing, DWORD attributes) {
  Absolute file;
  if (!AbsoluteOf(path, file)) {
    return UniqueHandle();
  }
  if (std::binary_search(createdFolders.begin(), createdFolders.end(), FolderOf(file.wide))) {
    UniqueHandle created =
        CreateWithDisposition(file.wide, access, sharing, CREATE_NEW, attributes);
    if (created.Valid()) {
      record.createdFiles.push_back(file.gbk);
      return created;
    }
    // A file there since the folder was made (another entry of the same
    // path, or another program's) is handled as any existing file.
    if (GetLastError() != ERROR_FILE_EXISTS) {
      return created;
    }
  }
  const Existing existing = MoveAsideExisting(file);
  if (existing == Existing::kFailed) {
    return UniqueHandle();
  }
  UniqueHandle created = CreateWithDisposition(file.wide, access, sharing, CREATE_NEW, attributes);
  if (!created.Valid()) {
    // A replaced file's original stays recorded: the undo renames it back.
    return created;
  }
  // A moved-aside original is in replacedFiles already. Were its path listed as created too,
  // UndoExtraction would rename the original back and then delete it, since created files are
  // deleted after the originals return.
  if (existing == Existing::kNone) {
    record.createdFiles.push_back(file.gbk);
  }
  return created;
}

ExtractionRecorder::Existing ExtractionRecorder::MoveAsideExisting(const Absolute& file) {
  const AnsiText asideGbk = MovedAsidePath(file.gbk);
  const std::wstring aside = WideOf(asideGbk);
  const auto takeAsOriginal = [&] {
    record.replacedFiles.push_back({file.gbk, asideGbk});
    return Existing::kMovedAside;
  };
  const DWORD attributes = AttributesOf(file.wide);
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    // Not-found is the one error that shows the place is empty; after another, such as access
    // denied, a file may be there that would go unrecorded.
    if (!IsNotFound(GetLastError())) {
      return Existing::kFailed;
    }
    // Killed between moving the original aside and creating its
    // replacement.
    return IsFile(AttributesOf(aside)) ? takeAsOriginal() : Existing::kNone;
  }
  // Writing over a folder or a read-only file fails with access denied.
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    SetLastError(ERROR_ACCESS_DENIED);
    return Existing::kFailed;
  }
  const bool readOnly = (attributes & FILE_ATTRIBUTE_READONLY) != 0;
  // A read-only file skips the rename and gets further only when a moved-aside original already
  // exists.
  if (!readOnly) {
    if (RenameFile(LongPathForm(file.wide), LongPathForm(aside))) {
      return takeAsOriginal();
    }
    if (GetLastError() != ERROR_ALREADY_EXISTS) {
      return Existing::kFailed;
    }
  }
  // A moved-aside original: the file in its place is another write's and
  // goes.
  if (!IsFile(AttributesOf(aside))) {
    SetLastError(readOnly ? ERROR_ACCESS_DENIED : ERROR_ALREADY_EXISTS);
    return Existing::kFailed;
  }
  if (!DeleteFileAnyAttributes(LongPathForm(file.wide))) {
    return Existing::kFailed;
  }
  return takeAsOriginal();
}
