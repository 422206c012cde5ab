/*
 * Tries the long path, then the short one, and returns the long one whenever a step fails.
 */
#include "shell/ShortcutTarget.h"

#include <windows.h>

#include "text/TextConversion.h"

std::wstring ShellTargetPath(const AnsiText& target) {
  const std::wstring path = GbkToWideString(target);
  if (ProcessCodePageHolds(path)) {
    return path;
  }
  const DWORD needed = GetShortPathNameW(path.c_str(), nullptr, 0);
  if (needed == 0) {
    return path;
  }
  std::wstring shortPath(needed, L'\0');
  const DWORD length = GetShortPathNameW(path.c_str(), shortPath.data(), needed);
  // On success the length omits the terminator that needed counts: 13 needed, 12 written.
  if (length == 0 || length >= needed) {
    return path;
  }
  shortPath.resize(length);
  return ProcessCodePageHolds(shortPath) ? shortPath : path;
}
