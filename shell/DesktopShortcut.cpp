#include "shell/DesktopShortcut.h"

#include "shell/AutomationShortcut.h"
#include "shell/ShellFolders.h"
#include "shell/ShellLinkShortcut.h"
#include "shell/ShortcutPlan.h"
#include "shell/ShortcutReadBack.h"
#include "win/ComScopes.h"

namespace {

// The writers in turn, on the plan's path; COM is initialised on this
// thread around them.
bool WriteShortcut(const ShortcutPlan& plan) {
  // This tests whether there is an answer, not whether it is true: a writer that answers false
  // still ends the search, and only an empty result lets the next one try.
  if (const std::optional<bool> written = WriteShortcutThroughAutomation(plan)) {
    return *written;
  }
  if (const std::optional<bool> written = WriteShortcutThroughShellLink(plan)) {
    return *written;
  }
  return false;
}

}  // namespace

bool CreateDesktopShortcut(const AnsiText& name, const AnsiText& target, const AnsiText& arguments,
                           const std::optional<AnsiText>& iconLocation, std::int32_t windowStyle,
                           const AnsiText& description, const AnsiText& hotkey,
                           std::int32_t desktopCsidl) {
  const std::optional<ShortcutPlan> plan =
      PlanShortcut(GetSpecialFolderText(0, desktopCsidl), name, target, arguments, iconLocation,
                   windowStyle, description, hotkey);
  if (!plan) {
    return false;
  }
  // Declared before any object, so that CoUninitialize comes after the last
  // release.
  const ComInitialization com;
  return WriteShortcut(*plan);
}

bool CreateVerifiedDesktopShortcut(const AnsiText& name, const AnsiText& target,
                                   std::int32_t desktopCsidl) {
  const AnsiText desktop = GetSpecialFolderText(0, desktopCsidl);
  if (desktop.empty()) {
    return false;
  }
  const std::optional<ShortcutPlan> plan =
      PlanShortcut(desktop, name, target, {}, std::nullopt, 0, {}, {});
  if (!plan) {
    return false;
  }
  const ComInitialization com;
  WriteShortcut(*plan);
  return ShortcutFileNamesTarget(plan->filePath, target);
}
