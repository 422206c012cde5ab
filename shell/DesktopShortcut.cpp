#include "shell/DesktopShortcut.h"

#include <windows.h>

#include <string>

#include "shell/AutomationShortcut.h"
#include "shell/ShellLinkShortcut.h"
#include "shell/ShortcutPlan.h"
#include "shell/ShellFolders.h"
#include "text/TextConversion.h"
#include "win/ComScopes.h"

bool CreateDesktopShortcut(const AnsiText& name, const AnsiText& target, const AnsiText& arguments,
                           const std::optional<AnsiText>& iconLocation, std::int32_t windowStyle,
                           const AnsiText& description, const AnsiText& hotkey) {
  const std::optional<ShortcutPlan> plan =
      PlanShortcut(GetSpecialFolderText(), name, target, arguments, iconLocation, windowStyle,
                   description, hotkey);
  if (!plan) {
    return false;
  }
  // Whatever stands at the path goes first; a failed deletion is not looked
  // at (the save then replaces the file or fails on its own).
  const std::wstring filePath = GbkToWideString(plan->filePath);
  if (GetFileAttributesW(filePath.c_str()) != INVALID_FILE_ATTRIBUTES) {
    DeleteFileW(filePath.c_str());
  }
  // Declared before any object, so that CoUninitialize comes after the last
  // release.
  const ComInitialization com;
  if (const std::optional<bool> written = WriteShortcutThroughAutomation(*plan)) {
    return *written;
  }
  if (const std::optional<bool> written = WriteShortcutThroughShellLink(*plan)) {
    return *written;
  }
  return false;
}
