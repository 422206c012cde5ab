#pragma once
// Writing a shortcut through the shell's own shortcut object (IShellLinkW
// saved with IPersistFile), for systems where the Windows Script Host's
// object cannot be created (script hosting switched off by policy). The file
// and the values are those of the automation writer.

#include <windows.h>

#include <optional>
#include <string>

#include "shell/ShortcutPlan.h"

// None when the shell's shortcut object cannot be created; otherwise true.
// TargetPath first; only when it is accepted are the other properties set
// (their outcomes ignored) and the file saved. The caller has COM
// initialised on this thread; every object is released before this returns.
std::optional<bool> WriteShortcutThroughShellLink(const ShortcutPlan& plan);

// The two texts whose form is the automation object's rather than the shell
// object's, as the shell object takes them.
struct IconLocationParts {
  std::wstring path;  // before the last comma (all of it without a comma)
  int index;          // the number after it, leading spaces skipped; 0 without
};
IconLocationParts SplitIconLocation(const std::wstring& location);

// "[modifier+]...key": modifiers ALT, CTRL, SHIFT, EXT, the key a letter, a
// digit or F1 to F24, in any case. 0 for the empty text; none for a text
// that does not read so.
std::optional<WORD> HotkeyCode(const std::wstring& hotkey);
