#include "app/steps/InstallationDirectory.h"

#include <string>
#include <string_view>

#include "app/steps/InstalledProduct.h"
#include "archive/FileSystemPath.h"
#include "text/PathCompare.h"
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

AnsiText DirectoryOfNamedLocation(const AnsiText& typed) {
  AnsiText normal;
  std::wstring wide;
  if (!NormalInstallationDirectory(typed, normal) || !GbkToWideExact(normal, wide))
    return typed;
  const std::size_t cut = wide.rfind(L'\\');
  const std::string_view entry(kProductFolderEntry);
  const std::wstring productFolderName(entry.begin(), entry.end() - 1);
  if (cut == std::wstring::npos ||
      WidePathKey(wide.substr(cut + 1)) != WidePathKey(productFolderName))
    return typed;
  std::wstring parent = wide.substr(0, cut);
  if (!parent.empty() && parent.back() == L':')
    parent += L'\\';
  AnsiText directory;
  if (!WideToGbkExact(parent, directory))
    return typed;
  return directory;
}
