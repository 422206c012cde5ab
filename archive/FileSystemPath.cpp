/*
 * Turns GBK paths into the UTF-16 form the wide file calls take, refusing those too long or not
 * convertible, and resolves or probes such paths.
 */
#include "archive/FileSystemPath.h"

#include <windows.h>

#include "text/DbcsPath.h"
#include "text/TextConversion.h"
#include "win/FileCalls.h"

bool FileSystemPathOf(const AnsiText& path, std::wstring& widePath) {
  if (ReachesAnsiPathLimit(path)) {
    widePath.clear();
    SetLastError(ERROR_FILENAME_EXCED_RANGE);
    return false;
  }
  if (!GbkToWideExact(path, widePath)) {
    SetLastError(ERROR_NO_UNICODE_TRANSLATION);
    return false;
  }
  return true;
}

std::wstring FullFileSystemPathOf(const std::wstring& widePath) {
  std::wstring buffer(MAX_PATH, L'\0');
  // GetFullPathNameW returns the length without the terminator when the result fits, else the size
  // needed with it: a 300-character path gives 301, then 300. Further attempts cover a current
  // directory that changes in between.
  for (int attempt = 0; attempt < 3; ++attempt) {
    const DWORD length = GetFullPathNameW(widePath.c_str(), static_cast<DWORD>(buffer.size()),
                                          buffer.data(), nullptr);
    if (length == 0) {
      return {};
    }
    if (length < buffer.size()) {
      buffer.resize(length);
      return buffer;
    }
    buffer.assign(length, L'\0');
  }
  return {};
}

bool FileSystemPathExists(const std::wstring& widePath) {
  return !widePath.empty() && PathExists(widePath);
}

bool FileSystemPathExists(const AnsiText& path) {
  std::wstring widePath;
  return FileSystemPathOf(path, widePath) && FileSystemPathExists(widePath);
}
