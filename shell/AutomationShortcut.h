#pragma once
// Writing a shortcut through the Windows Script Host's shell object
// ("WScript.Shell", class WshShell, from wshom.ocx), bound late by member
// name: CreateShortcut, the property writes, Save.

#include <optional>

#include "shell/ShortcutPlan.h"

// None when the shell object cannot be created (the file at the
// shortcut's path is left alone then). Otherwise the file at the path is
// deleted before CreateShortcut, and the answer is whether
// CreateShortcut answered a shortcut object; later failures do not change
// it. TargetPath is written first; only when that write succeeds are the
// other properties written (their outcomes ignored) and Save called. The
// caller has COM initialised on this thread; every object is released
// before this returns.
std::optional<bool> WriteShortcutThroughAutomation(const ShortcutPlan& plan);
