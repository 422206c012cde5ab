#include "archive/DirectoryPath.h"

#include <cstddef>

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

}  // namespace

bool EnsureDirectoryPath(const AnsiText& path) {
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
    if (!AnsiPathExists(prefix) && !CreateDirectoryRecursive(prefix)) {
      return false;
    }
  }
  return true;
}

bool CreateDirectoryRecursive(const AnsiText& path) {
  if (path.empty() || TooLong(path)) {
    return false;
  }
  if (path.size() == 2 && path[1] == ':') {
    return true;
  }
  if (CreateDirectoryA(path.c_str(), nullptr)) {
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
  if (!CreateDirectoryRecursive(path.substr(0, separator))) {
    return false;
  }
  return CreateDirectoryA(path.c_str(), nullptr) != FALSE;
}

UniqueHandle CreateFileWithParents(const AnsiText& path, DWORD access, DWORD sharing,
                                   DWORD disposition, DWORD attributes) {
  if (TooLong(path)) {
    return UniqueHandle();
  }
  if (disposition == CREATE_ALWAYS) {
    const std::size_t separator = LastBackslashBefore(path, path.size());
    if (separator != kNoPosition) {
      CreateDirectoryRecursive(path.substr(0, separator));
    }
  }
  return UniqueHandle(
      CreateFileA(path.c_str(), access, sharing, nullptr, disposition, attributes, nullptr));
}
