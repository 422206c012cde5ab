#include "archive/ExtractionRecorder.h"

#include "archive/WideFileCalls.h"
#include "text/DbcsPath.h"

namespace {

// Record paths are GBK by definition: the fixed rule finds their backslashes.
constexpr CodePageRule kRule = CodePageRule::kFixedGbk;

AnsiText WithoutFinalBackslash(AnsiText path) {
  if (LastCharacterIs(path, '\\', kRule)) {
    path.pop_back();
  }
  return path;
}

AnsiText FolderOf(const AnsiText& absolute) {
  const std::size_t separator = LastCharacterBefore(absolute, absolute.size(), '\\', kRule);
  return separator == AnsiText::npos ? AnsiText() : absolute.substr(0, separator);
}

bool IsFile(DWORD attributes) {
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

bool IsNotFound(DWORD error) {
  return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

UniqueHandle CreateWithDisposition(const AnsiText& absolute, DWORD access, DWORD sharing,
                                   DWORD disposition, DWORD attributes) {
  return UniqueHandle(CreateFileW(WideFilePath(absolute).c_str(), access, sharing, nullptr,
                                  disposition, attributes, nullptr));
}

}  // namespace

ExtractionRecorder::ExtractionRecorder(ExtractionRecord& record) : record(record) {
  createdFolders.insert(record.createdFolders.begin(), record.createdFolders.end());
  writtenFiles.insert(record.createdFiles.begin(), record.createdFiles.end());
  for (const ReplacedFile& file : record.replacedFiles) {
    writtenFiles.insert(file.path);
  }
}

bool ExtractionRecorder::NoteCreatedFolder(const AnsiText& path) {
  const AnsiText absolute = WithoutFinalBackslash(AbsolutePath(path));
  if (absolute.empty()) {
    RemoveDirectoryW(WideFilePath(path).c_str());
    SetLastError(ERROR_INVALID_NAME);
    return false;
  }
  record.createdFolders.push_back(absolute);
  createdFolders.insert(absolute);
  return true;
}

UniqueHandle ExtractionRecorder::CreateTargetFile(const AnsiText& path, DWORD access, DWORD sharing,
                                                  DWORD attributes) {
  const AnsiText absolute = AbsolutePath(path);
  if (absolute.empty()) {
    SetLastError(ERROR_INVALID_NAME);
    return UniqueHandle();
  }
  if (writtenFiles.count(absolute) != 0) {
    return CreateWithDisposition(absolute, access, sharing, CREATE_ALWAYS, attributes);
  }
  if (createdFolders.count(FolderOf(absolute)) != 0) {
    UniqueHandle file = CreateWithDisposition(absolute, access, sharing, CREATE_NEW, attributes);
    if (file.Valid()) {
      record.createdFiles.push_back(absolute);
      writtenFiles.insert(absolute);
      return file;
    }
    // Something else put a file there since the folder was made: it is
    // handled as any existing file.
    if (GetLastError() != ERROR_FILE_EXISTS) {
      return file;
    }
  }
  const Existing existing = MoveAsideExisting(absolute);
  if (existing == Existing::kFailed) {
    return UniqueHandle();
  }
  UniqueHandle file = CreateWithDisposition(absolute, access, sharing, CREATE_NEW, attributes);
  if (!file.Valid()) {
    // A replaced file's original stays recorded: the undo renames it back.
    return file;
  }
  if (existing == Existing::kNone) {
    record.createdFiles.push_back(absolute);
  }
  writtenFiles.insert(absolute);
  return file;
}

ExtractionRecorder::Existing ExtractionRecorder::MoveAsideExisting(const AnsiText& absolute) {
  const AnsiText aside = MovedAsidePath(absolute);
  const auto takeAsOriginal = [&] {
    record.replacedFiles.push_back({absolute, aside});
    return Existing::kMovedAside;
  };
  const DWORD attributes = FileAttributesOf(absolute);
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    if (!IsNotFound(GetLastError())) {
      return Existing::kFailed;
    }
    // Killed between moving the original aside and creating its
    // replacement.
    return IsFile(FileAttributesOf(aside)) ? takeAsOriginal() : Existing::kNone;
  }
  // Writing over a folder or a read-only file fails with access denied.
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    SetLastError(ERROR_ACCESS_DENIED);
    return Existing::kFailed;
  }
  if ((attributes & FILE_ATTRIBUTE_READONLY) == 0) {
    if (RenameFile(absolute, aside)) {
      return takeAsOriginal();
    }
    if (GetLastError() != ERROR_ALREADY_EXISTS) {
      return Existing::kFailed;
    }
  }
  // A moved-aside original of a killed walk: the file in its place is that
  // walk's and goes.
  if (!IsFile(FileAttributesOf(aside))) {
    SetLastError((attributes & FILE_ATTRIBUTE_READONLY) != 0 ? ERROR_ACCESS_DENIED
                                                             : ERROR_ALREADY_EXISTS);
    return Existing::kFailed;
  }
  if (!DeleteFileAnyAttributes(absolute)) {
    return Existing::kFailed;
  }
  return takeAsOriginal();
}
