#include "archive/DirectoryPath.h"

#include <cstddef>

namespace {

constexpr std::size_t kNoPosition = AnsiText::npos;

bool TooLong(const AnsiText& path) {
  if (path.size() >= MAX_PATH) {
    SetLastError(ERROR_FILENAME_EXCED_RANGE);
    return true;
  }
  return false;
}

// The byte length of the character starting at position i.
std::size_t CharacterLength(const AnsiText& text, std::size_t i) {
  const bool lead = IsDBCSLeadByte(static_cast<BYTE>(text[i])) != FALSE;
  return lead && i + 1 < text.size() ? 2 : 1;
}

// The position of the last backslash of text before position end, counting
// only backslashes that are characters of their own; npos when there is none.
std::size_t LastBackslashBefore(const AnsiText& text, std::size_t end) {
  std::size_t found = kNoPosition;
  for (std::size_t i = 0; i < end; i += CharacterLength(text, i)) {
    if (text[i] == '\\') {
      found = i;
    }
  }
  return found;
}

bool EndsInBackslash(const AnsiText& text) {
  return !text.empty() && LastBackslashBefore(text, text.size()) == text.size() - 1;
}

bool PathExists(const AnsiText& path) {
  return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

}  // namespace

bool EnsureDirectoryPath(const AnsiText& path) {
  if (TooLong(path)) {
    return false;
  }
  AnsiText walk = path;
  if (!EndsInBackslash(walk)) {
    walk += '\\';
  }
  for (std::size_t i = 0; i < walk.size(); i += CharacterLength(walk, i)) {
    if (walk[i] != '\\') {
      continue;
    }
    const AnsiText prefix = walk.substr(0, i + 1);
    if (!PathExists(prefix) && !CreateDirectoryRecursive(prefix)) {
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

HANDLE CreateFileWithParents(const AnsiText& path, DWORD access, DWORD sharing, DWORD disposition,
                             DWORD attributes) {
  if (TooLong(path)) {
    return INVALID_HANDLE_VALUE;
  }
  if (disposition == CREATE_ALWAYS) {
    const std::size_t separator = LastBackslashBefore(path, path.size());
    if (separator != kNoPosition) {
      CreateDirectoryRecursive(path.substr(0, separator));
    }
  }
  return CreateFileA(path.c_str(), access, sharing, nullptr, disposition, attributes, nullptr);
}
