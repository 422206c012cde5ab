#include "archive/DirectoryPath.h"

#include <cstddef>

#include "archive/ExtractionRecorder.h"
#include "text/DbcsPath.h"

namespace {

constexpr std::size_t kNoPosition = AnsiText::npos;
constexpr CodePageRule kRule = CodePageRule::kProcessAnsi;

bool TooLong(const AnsiText& path) {
  if (ReachesAnsiPathLimit(path)) {
    SetLastError(ERROR_FILENAME_EXCED_RANGE);
    return true;
  }
  return false;
}

// The position of the last backslash of text before position end, counting
// only backslashes that are characters of their own; npos when there is none.
std::size_t LastBackslashBefore(const AnsiText& text, std::size_t end) {
  return LastCharacterBefore(text, end, '\\', kRule);
}

// CreateDirectoryA, the new folder noted in the recorder when one is given.
bool CreateOneDirectory(const AnsiText& path, ExtractionRecorder* recorder) {
  if (!CreateDirectoryA(path.c_str(), nullptr)) {
    return false;
  }
  return recorder == nullptr || recorder->NoteCreatedFolder(path);
}

}  // namespace

bool EnsureDirectoryPath(const AnsiText& path, ExtractionRecorder* recorder) {
  if (TooLong(path)) {
    return false;
  }
  AnsiText walk = path;
  if (!LastCharacterIs(walk, '\\', kRule)) {
    walk += '\\';
  }
  for (std::size_t i = 0; i < walk.size(); i += CharacterLength(walk, i, kRule)) {
    if (walk[i] != '\\') {
      continue;
    }
    const AnsiText prefix = walk.substr(0, i + 1);
    if (!AnsiPathExists(prefix) && !CreateDirectoryRecursive(prefix, recorder)) {
      return false;
    }
  }
  return true;
}

bool CreateDirectoryRecursive(const AnsiText& path, ExtractionRecorder* recorder) {
  if (path.empty() || TooLong(path)) {
    return false;
  }
  if (path.size() == 2 && path[1] == ':') {
    return true;
  }
  if (CreateOneDirectory(path, recorder)) {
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
  // over for the one before it. Both searches keep to character boundaries:
  // a byte-wise search would stop inside a character such as "\x81\x5C" and
  // make a parent that is no prefix of the path.
  std::size_t separator = LastBackslashBefore(path, path.size());
  if (separator == path.size() - 1) {
    separator = LastBackslashBefore(path, separator);
  }
  if (separator == kNoPosition) {
    return false;
  }
  if (!CreateDirectoryRecursive(path.substr(0, separator), recorder)) {
    return false;
  }
  return CreateOneDirectory(path, recorder);
}

UniqueHandle CreateFileWithParents(const AnsiText& path, DWORD access, DWORD sharing,
                                   DWORD disposition, DWORD attributes,
                                   ExtractionRecorder* recorder) {
  if (TooLong(path)) {
    return UniqueHandle();
  }
  if (disposition == CREATE_ALWAYS) {
    const std::size_t separator = LastBackslashBefore(path, path.size());
    if (separator != kNoPosition) {
      CreateDirectoryRecursive(path.substr(0, separator), recorder);
    }
    if (recorder != nullptr) {
      return recorder->CreateTargetFile(path, access, sharing, attributes);
    }
  }
  return UniqueHandle(
      CreateFileA(path.c_str(), access, sharing, nullptr, disposition, attributes, nullptr));
}
