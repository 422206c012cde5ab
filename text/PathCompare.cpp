#include "text/PathCompare.h"

#include <windows.h>

#include "text/TextConversion.h"

std::wstring PathKey(const AnsiText& path) {
  return WidePathKey(GbkToWideString(path));
}

std::wstring WidePathKey(const std::wstring& wide) {
  if (wide.empty())
    return wide;
  // Upper-casing maps each unit to one unit, so the key has the length of
  // the source.
  std::wstring key(wide.size(), L'\0');
  LCMapStringW(LOCALE_INVARIANT, LCMAP_UPPERCASE, wide.data(), static_cast<int>(wide.size()),
               key.data(), static_cast<int>(key.size()));
  return key;
}

bool SamePath(const AnsiText& a, const AnsiText& b) {
  return PathKey(a) == PathKey(b);
}

bool PathStartsWith(const AnsiText& path, const AnsiText& folder) {
  const std::wstring pathKey = PathKey(path);
  const std::wstring folderKey = PathKey(folder);
  return pathKey.compare(0, folderKey.size(), folderKey) == 0;
}
