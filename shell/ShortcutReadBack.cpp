#include "shell/ShortcutReadBack.h"

#include <windows.h>
#include <shlobj.h>
#include <shobjidl.h>

#include <string>

#include "text/TextConversion.h"
#include "win/ComScopes.h"
#include "win/FileCalls.h"

namespace {

// The path in the form that tells whether two paths name one file: full
// (relative parts resolved, "." and ".." and doubled separators gone) and
// long (the writers store an 8.3 form where the process code page cannot
// hold the long one). As it is when the file does not exist.
std::wstring ComparablePath(const std::wstring& path) {
  wchar_t full[MAX_PATH + 1] = {};
  const DWORD fullLength = GetFullPathNameW(path.c_str(), MAX_PATH + 1, full, nullptr);
  if (fullLength == 0 || fullLength > MAX_PATH)
    return path;
  wchar_t longForm[MAX_PATH + 1] = {};
  const DWORD longLength = GetLongPathNameW(full, longForm, MAX_PATH + 1);
  if (longLength == 0 || longLength > MAX_PATH)
    return full;
  return longForm;
}

// The target the link holds: by its item identifier list first, which names
// the file in UTF-16, then by the stored path. Wine keeps that path only in
// the ANSI code page of the process that wrote the link, so a reader in
// another code page (the uninstaller, after an installer that runs in
// UTF-8) would read another name from it. Empty when neither is there.
std::wstring StoredTarget(IShellLinkW* link) {
  wchar_t stored[MAX_PATH + 1] = {};
  ITEMIDLIST* list = nullptr;
  if (SUCCEEDED(link->GetIDList(&list)) && list != nullptr) {
    const CoTaskMemory<ITEMIDLIST> items(list);
    if (SHGetPathFromIDListW(items.Get(), stored) && stored[0] != L'\0')
      return stored;
  }
  if (link->GetPath(stored, MAX_PATH + 1, nullptr, SLGP_RAWPATH) != S_OK)
    return {};
  return stored;
}

}  // namespace

bool ShortcutFileNamesTarget(const AnsiText& filePath, const AnsiText& target) {
  std::wstring wideFile;
  std::wstring wideTarget;
  if (!GbkToWideExact(filePath, wideFile) || !GbkToWideExact(target, wideTarget) ||
      !PathExists(wideFile))
    return false;
  ComPtr<IShellLinkW> link;
  ComPtr<IPersistFile> file;
  if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                              link.PutVoid())) ||
      FAILED(link->QueryInterface(IID_IPersistFile, file.PutVoid())) ||
      FAILED(file->Load(wideFile.c_str(), STGM_READ)))
    return false;
  const std::wstring stored = StoredTarget(link.Get());
  if (stored.empty())
    return false;
  const std::wstring found = ComparablePath(stored);
  const std::wstring expected = ComparablePath(wideTarget);
  return CompareStringOrdinal(found.c_str(), static_cast<int>(found.size()), expected.c_str(),
                              static_cast<int>(expected.size()), TRUE) == CSTR_EQUAL;
}
