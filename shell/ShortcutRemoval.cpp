#include "shell/ShortcutRemoval.h"

#include <windows.h>
#include <shlobj.h>
#include <shobjidl.h>

#include "shell/ShellFolders.h"
#include "shell/ShortcutPlan.h"
#include "text/PathCompare.h"
#include "text/TextConversion.h"
#include "win/ComScopes.h"

namespace {

// The shell's shortcut object, named here rather than taken from the uuid
// library, whose one object holds every identifier of the platform; the
// interfaces' identifiers come with their declarations (__uuidof).
constexpr CLSID kShellLinkClass = {
    0x00021401, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

// The desktop shortcut's file as the wide functions take it; empty when the
// desktop directory is unknown or the path is not whole GBK.
std::wstring DesktopShortcutPath(const AnsiText& name) {
  const AnsiText desktop = GetSpecialFolderText();
  std::wstring path;
  if (desktop.empty() || !GbkToWideExact(ShortcutFilePath(desktop, name), path))
    return {};
  return path;
}

// An existing path in its long form, as GBK; the path as it is when it does
// not exist. Empty when it has no exact GBK form.
AnsiText LongForm(const std::wstring& path) {
  std::wstring buffer(MAX_PATH * 2, L'\0');
  const DWORD length =
      GetLongPathNameW(path.c_str(), buffer.data(), static_cast<DWORD>(buffer.size()));
  buffer.resize(length != 0 && length < buffer.size() ? length : 0);
  AnsiText text;
  if (!WideToGbkExact(buffer.empty() ? path : buffer, text))
    return {};
  return text;
}

}  // namespace

std::optional<std::wstring> ReadShortcutTarget(const std::wstring& shortcutPath) {
  const ComInitialization com;
  ComPtr<IShellLinkW> link;
  ComPtr<IPersistFile> file;
  if (FAILED(CoCreateInstance(kShellLinkClass, nullptr, CLSCTX_INPROC_SERVER, __uuidof(IShellLinkW),
                              link.PutVoid())) ||
      FAILED(link->QueryInterface(__uuidof(IPersistFile), file.PutVoid())) ||
      FAILED(file->Load(shortcutPath.c_str(), STGM_READ)))
    return std::nullopt;
  // The target's item identifier list first: Wine keeps the link's path
  // only in the code page of the process that wrote it, while the list
  // names the file in UTF-16.
  wchar_t target[MAX_PATH * 2] = {};
  CoTaskMemory<ITEMIDLIST> items;
  ITEMIDLIST* list = nullptr;
  if (SUCCEEDED(link->GetIDList(&list)) && list != nullptr) {
    items.Reset(list);
    if (SHGetPathFromIDListW(items.Get(), target) && target[0] != L'\0')
      return std::wstring(target);
  }
  if (FAILED(link->GetPath(target, MAX_PATH * 2, nullptr, SLGP_RAWPATH)))
    return std::nullopt;
  return std::wstring(target);
}

bool DesktopShortcutNames(const AnsiText& name, const AnsiText& target) {
  const std::wstring shortcutPath = DesktopShortcutPath(name);
  std::wstring wideTarget;
  if (shortcutPath.empty() || !GbkToWideExact(target, wideTarget))
    return false;
  const std::optional<std::wstring> named = ReadShortcutTarget(shortcutPath);
  if (!named)
    return false;
  const AnsiText namedLong = LongForm(*named);
  return !namedLong.empty() && SamePath(namedLong, LongForm(wideTarget));
}

bool DeleteDesktopShortcut(const AnsiText& name) {
  const std::wstring shortcutPath = DesktopShortcutPath(name);
  return shortcutPath.empty() || DeleteFileW(shortcutPath.c_str()) ||
         GetLastError() == ERROR_FILE_NOT_FOUND;
}
