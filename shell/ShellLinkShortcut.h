#pragma once
// Writing a shortcut through the shell's own shortcut object (IShellLinkW
// saved with IPersistFile), for systems where the Windows Script Host's
// object cannot be created (script hosting switched off by policy). The file
// and the values are those of the automation writer.

#include <optional>

#include "shell/ShortcutPlan.h"

// None when the shell's shortcut object cannot be created; otherwise true.
// TargetPath first; only when it is accepted are the other properties set
// (their outcomes ignored), the file at the shortcut's path deleted and the
// shortcut saved there. The caller has COM
// initialised on this thread; every object is released before this returns.
std::optional<bool> WriteShortcutThroughShellLink(const ShortcutPlan& plan);
