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
// library, whose one object holds every identifier of the platform (35 KB
// of the uninstaller); the interfaces' identifiers come with their
// declarations (__uuidof).
constexpr CLSID kShellLinkClass = {
    0x00021401, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

}  // namespace

std::optional<AnsiText> ReadShortcutTarget(const AnsiText& shortcutPath) {
  std::wstring widePath;
  if (!GbkToWideExact(shortcutPath, widePath))
    return std::nullopt;
  const ComInitialization com;
  ComPtr<IShellLinkW> link;
  ComPtr<IPersistFile> file;
  if (FAILED(CoCreateInstance(kShellLinkClass, nullptr, CLSCTX_INPROC_SERVER, __uuidof(IShellLinkW),
                              link.PutVoid())) ||
      FAILED(link->QueryInterface(__uuidof(IPersistFile), file.PutVoid())) ||
      FAILED(file->Load(widePath.c_str(), STGM_READ)))
    return std::nullopt;
  wchar_t target[MAX_PATH * 2] = {};
  AnsiText text;
  if (FAILED(link->GetPath(target, MAX_PATH * 2, nullptr, SLGP_RAWPATH)) ||
      !WideToGbkExact(target, text))
    return std::nullopt;
  return text;
}

bool RemoveDesktopShortcutTo(const AnsiText& name, const AnsiText& target) {
  const AnsiText desktop = GetSpecialFolderText();
  if (desktop.empty())
    return true;
  const AnsiText shortcutPath = ShortcutFilePath(desktop, name);
  const std::optional<AnsiText> named = ReadShortcutTarget(shortcutPath);
  if (!named || !SamePath(*named, target))
    return true;
  std::wstring widePath;
  return GbkToWideExact(shortcutPath, widePath) && DeleteFileW(widePath.c_str()) != FALSE;
}
