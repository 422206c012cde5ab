#pragma once
// The file a new shortcut replaces.

#include "text/ByteBlock.h"

// Deletes whatever file stands at the shortcut's path. A writer calls it
// only once its own object exists, right before the first step that would
// read or replace the file, so that a system where no writer is available
// keeps the shortcut it had. A failed deletion is not looked at: the save
// then replaces the file or fails on its own.
void RemoveExistingShortcut(const AnsiText& filePath);
