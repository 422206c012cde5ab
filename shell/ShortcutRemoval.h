#pragma once
// Taking a desktop shortcut away again, but only one that still starts the
// program it was made for: a shortcut the user has since pointed elsewhere,
// or one another program wrote under the same name, stays.

#include <optional>

#include "text/ByteBlock.h"

// The target a shortcut file names, as stored (loaded through the shell's
// shortcut object, IShellLinkW with IPersistFile), in GBK; none when the
// file cannot be loaded or the target has no exact GBK form
// (WideToGbkExact). COM is initialised for the call.
std::optional<AnsiText> ReadShortcutTarget(const AnsiText& shortcutPath);

// Deletes the desktop shortcut `name` (the file CreateDesktopShortcut writes
// for that name) when it names target, letter case aside. True when no such
// shortcut remains: none was there, it names another program, or it was
// deleted; false when it names target and could not be deleted.
bool RemoveDesktopShortcutTo(const AnsiText& name, const AnsiText& target);
