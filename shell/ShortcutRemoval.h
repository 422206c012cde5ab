#pragma once
// Taking a desktop shortcut away again, but only one that still starts the
// program it was made for: a shortcut the user has since pointed elsewhere,
// or one another installation wrote under the same name, stays.

#include <cstdint>

#include "shell/ShellFolders.h"
#include "text/ByteBlock.h"

// desktopCsidl below: the desktop folder the shortcut lies in, by its shell
// folder identifier (CSIDL_COMMON_DESKTOPDIRECTORY for every user's);
// kNoCsidl is the current user's desktop directory.

// Whether the desktop shortcut `name` (the file CreateDesktopShortcut writes
// for that name) names target (ShortcutReadBack.h: the same file, in its
// long form, letter case aside). A link may hold its target by the short
// (8.3) form, which only an existing file has: ask while target still
// exists. COM is initialised for the call.
bool DesktopShortcutNames(const AnsiText& name, const AnsiText& target,
                          std::int32_t desktopCsidl = kNoCsidl);

// Deletes the desktop shortcut `name`; true when none is left.
bool DeleteDesktopShortcut(const AnsiText& name, std::int32_t desktopCsidl = kNoCsidl);
