#include "shell/ShortcutReadBack.h"

#include <windows.h>
#include <shlobj.h>
#include <shobjidl.h>

#include <string>

#include "text/TextConversion.h"
#include "win/ComScopes.h"

namespace {

// The full form of a path as the shell's object stores a target: relative
// parts resolved, "." and ".." and doubled separators gone.
std::wstring FullPathOf(const std::wstring& path) {
  wchar_t full[MAX_PATH + 1] = {};
  const DWORD length = GetFullPathNameW(path.c_str(), MAX_PATH + 1, full, nullptr);
  if (length == 0 || length > MAX_PATH)
    return path;
  return full;
}

}  // namespace

bool ShortcutFileNamesTarget(const AnsiText& filePath, const AnsiText& target) {
  std::wstring wideFile;
  std::wstring wideTarget;
  if (!GbkToWideExact(filePath, wideFile) || !GbkToWideExact(target, wideTarget) ||
      GetFileAttributesW(wideFile.c_str()) == INVALID_FILE_ATTRIBUTES)
    return false;
  ComPtr<IShellLinkW> link;
  ComPtr<IPersistFile> file;
  if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                              link.PutVoid())) ||
      FAILED(link->QueryInterface(IID_IPersistFile, file.PutVoid())) ||
      FAILED(file->Load(wideFile.c_str(), STGM_READ)))
    return false;
  wchar_t stored[MAX_PATH + 1] = {};
  if (link->GetPath(stored, MAX_PATH + 1, nullptr, SLGP_RAWPATH) != S_OK)
    return false;
  const std::wstring expected = FullPathOf(wideTarget);
  return CompareStringOrdinal(stored, -1, expected.c_str(), static_cast<int>(expected.size()),
                              TRUE) == CSTR_EQUAL;
}
