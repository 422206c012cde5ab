#include "extraction/DirectoryPath.h"

#include <cstddef>

#include "extraction/RecordKeeper.h"
#include "archive/FileSystemPath.h"

namespace {

constexpr wchar_t kBackslash = L'\\';

// The position of the last backslash of path before position end; npos when
// there is none.
std::size_t LastBackslashBefore(const std::wstring& path, std::size_t end) {
  if (end == 0) {
    return std::wstring::npos;
  }
  return path.rfind(kBackslash, end - 1);
}

// CreateDirectoryW, through the recorder when one is given.
bool CreateOneDirectory(const std::wstring& widePath, RecordKeeper* recorder) {
  if (recorder != nullptr) {
    return recorder->CreateFolder(widePath);
  }
  return CreateDirectoryW(widePath.c_str(), nullptr) != FALSE;
}

}  // namespace

bool EnsureDirectoryPath(const AnsiText& path, RecordKeeper* recorder) {
  std::wstring widePath;
  return FileSystemPathOf(path, widePath) && EnsureDirectoryPath(widePath, recorder);
}

bool EnsureDirectoryPath(const std::wstring& widePath, RecordKeeper* recorder) {
  std::wstring walk = widePath;
  if (walk.empty() || walk.back() != kBackslash) {
    walk += kBackslash;
  }
  for (std::size_t i = walk.find(kBackslash); i != std::wstring::npos;
       i = walk.find(kBackslash, i + 1)) {
    const std::wstring prefix = walk.substr(0, i + 1);
    if (!FileSystemPathExists(prefix) && !CreateDirectoryRecursive(prefix, recorder)) {
      return false;
    }
  }
  return true;
}

bool CreateDirectoryRecursive(const AnsiText& path) {
  std::wstring widePath;
  return FileSystemPathOf(path, widePath) && CreateDirectoryRecursive(widePath);
}

bool CreateDirectoryRecursive(const std::wstring& widePath, RecordKeeper* recorder) {
  if (widePath.empty()) {
    return false;
  }
  if (widePath.size() == 2 && widePath[1] == L':') {
    return true;
  }
  if (CreateOneDirectory(widePath, recorder)) {
    return true;
  }
  const DWORD error = GetLastError();
  if (error == ERROR_ALREADY_EXISTS) {
    return true;
  }
  if (error != ERROR_PATH_NOT_FOUND) {
    return false;
  }
  // The parent ends before the last separator; a final backslash is passed
  // over for the one before it.
  std::size_t separator = LastBackslashBefore(widePath, widePath.size());
  if (separator == widePath.size() - 1) {
    separator = LastBackslashBefore(widePath, separator);
  }
  if (separator == std::wstring::npos) {
    return false;
  }
  if (!CreateDirectoryRecursive(widePath.substr(0, separator), recorder)) {
    return false;
  }
  return CreateOneDirectory(widePath, recorder);
}

UniqueHandle CreateFileWithParents(const AnsiText& path, DWORD access, DWORD sharing,
                                   DWORD disposition, DWORD attributes) {
  std::wstring widePath;
  if (!FileSystemPathOf(path, widePath)) {
    return UniqueHandle();
  }
  return CreateFileWithParents(widePath, access, sharing, disposition, attributes);
}

UniqueHandle CreateFileWithParents(const std::wstring& widePath, DWORD access, DWORD sharing,
                                   DWORD disposition, DWORD attributes, RecordKeeper* recorder,
                                   const std::wstring& absolute) {
  const auto create = [&] {
    if (disposition == CREATE_ALWAYS && recorder != nullptr) {
      return recorder->CreateTargetFile(widePath, access, sharing, attributes, absolute);
    }
    return UniqueHandle(
        CreateFileW(widePath.c_str(), access, sharing, nullptr, disposition, attributes, nullptr));
  };
  UniqueHandle file = create();
  if (file.Valid() || disposition != CREATE_ALWAYS || GetLastError() != ERROR_PATH_NOT_FOUND) {
    return file;
  }
  // The folder is missing: it is made (the outcome is not looked at; the
  // second attempt tells) and the file created again. Folders usually exist
  // by then, made by the archive's directory entries or by earlier files:
  // trying first spares every such file a CreateDirectoryW of its folder.
  const std::size_t separator = LastBackslashBefore(widePath, widePath.size());
  if (separator == std::wstring::npos) {
    return file;
  }
  CreateDirectoryRecursive(widePath.substr(0, separator), recorder);
  return create();
}
