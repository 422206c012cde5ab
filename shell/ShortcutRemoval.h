#pragma once
// Taking a desktop shortcut away again, but only one that still starts the
// program it was made for: a shortcut the user has since pointed elsewhere,
// or one another installation wrote under the same name, stays.

#include "text/ByteBlock.h"

// Whether the desktop shortcut `name` (the file CreateDesktopShortcut writes
// for that name) names target (ShortcutReadBack.h: the same file, in its
// long form, letter case aside). A link may hold its target by the short
// (8.3) form, which only an existing file has: ask while target still
// exists. COM is initialised for the call.
bool DesktopShortcutNames(const AnsiText& name, const AnsiText& target);

// Deletes the desktop shortcut `name`; true when none is left.
bool DeleteDesktopShortcut(const AnsiText& name);
