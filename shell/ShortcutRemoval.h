#pragma once
// Taking a desktop shortcut away again, but only one that still starts the
// program it was made for: a shortcut the user has since pointed elsewhere,
// or one another installation wrote under the same name, stays.

#include <optional>
#include <string>

#include "text/ByteBlock.h"

// The target a shortcut file names, as stored (loaded through the shell's
// shortcut object, IShellLinkW with IPersistFile); none when the file cannot
// be loaded. COM is initialised for the call.
std::optional<std::wstring> ReadShortcutTarget(const std::wstring& shortcutPath);

// Whether the desktop shortcut `name` (the file CreateDesktopShortcut writes
// for that name) names target, letter case aside. A link may hold its target
// by the short (8.3) form (ShortcutTarget.h), so both are compared in their
// long forms: ask while target still exists.
bool DesktopShortcutNames(const AnsiText& name, const AnsiText& target);

// Deletes the desktop shortcut `name`; true when none is left.
bool DeleteDesktopShortcut(const AnsiText& name);
