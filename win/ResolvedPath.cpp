#include "win/ResolvedPath.h"

#include <windows.h>

#include "win/LinkFreeFolder.h"
#include "win/UniqueHandle.h"
#include "win/WidePath.h"

namespace {

// The final path of what path names, a folder or a file; empty when it
// cannot be opened.
std::wstring FinalPathOfPath(const std::wstring& path) {
  const UniqueHandle object(CreateFileW(
      path.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  return object ? FinalPathOf(object.Get()) : std::wstring();
}

}  // namespace

std::wstring ResolvedPathOf(const std::wstring& path) {
  const bool finalBackslash = !path.empty() && path.back() == L'\\';
  std::wstring part = WithoutFinalBackslash(path);
  std::wstring below = finalBackslash ? L"\\" : L"";
  while (!part.empty()) {
    // A drive's root opens only with its backslash ("C:\"), which its final
    // path has too.
    const bool root = part.back() == L':';
    const std::wstring final = FinalPathOfPath(root ? part + L'\\' : part);
    if (!final.empty())
      return WithoutFinalBackslash(final) + below;
    const std::size_t separator = part.rfind(L'\\');
    if (root || separator == std::wstring::npos || separator == 0)
      break;
    below = part.substr(separator) + below;
    part.resize(separator);
  }
  return path;
}
