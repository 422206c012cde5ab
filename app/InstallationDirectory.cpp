#include "app/InstallationDirectory.h"

#include <string>

#include "archive/FileSystemPath.h"
#include "text/TextConversion.h"
#include "text/TrimmedComponent.h"

namespace {

// "D:\" and "\\?\D:\" keep their backslash: without it they name the
// drive's current directory or the volume itself.
void DropFinalBackslash(std::wstring& path) {
  if (path.size() >= 2 && path.back() == L'\\' && path[path.size() - 2] != L':')
    path.pop_back();
}

}  // namespace

bool NormalInstallationDirectory(const AnsiText& typed, AnsiText& normal) {
  std::wstring wide;
  if (typed.empty() || !GbkToWideExact(typed, wide) || HasTrimmedComponent(wide))
    return false;
  std::wstring full = FullFileSystemPathOf(wide);
  if (full.empty())
    return false;
  DropFinalBackslash(full);
  AnsiText text;
  if (!WideToGbkExact(full, text))
    return false;
  normal = text;
  return true;
}
