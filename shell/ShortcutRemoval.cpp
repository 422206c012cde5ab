#include "shell/ShortcutRemoval.h"

#include <windows.h>

#include <string>

#include "shell/ShellFolders.h"
#include "shell/ShortcutPlan.h"
#include "shell/ShortcutReadBack.h"
#include "text/TextConversion.h"
#include "win/ComScopes.h"

namespace {

// The desktop shortcut's file; empty when the desktop directory is unknown.
AnsiText DesktopShortcutPath(const AnsiText& name, std::int32_t desktopCsidl) {
  const AnsiText desktop = GetSpecialFolderText(0, desktopCsidl);
  return desktop.empty() ? AnsiText() : ShortcutFilePath(desktop, name);
}

}  // namespace

bool DesktopShortcutNames(const AnsiText& name, const AnsiText& target, std::int32_t desktopCsidl) {
  const AnsiText shortcutPath = DesktopShortcutPath(name, desktopCsidl);
  const ComInitialization com;
  return !shortcutPath.empty() && ShortcutFileNamesTarget(shortcutPath, target);
}

bool DeleteDesktopShortcut(const AnsiText& name, std::int32_t desktopCsidl) {
  std::wstring shortcutPath;
  if (!GbkToWideExact(DesktopShortcutPath(name, desktopCsidl), shortcutPath) ||
      shortcutPath.empty())
    return true;
  return DeleteFileW(shortcutPath.c_str()) || GetLastError() == ERROR_FILE_NOT_FOUND;
}
