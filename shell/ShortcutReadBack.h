#pragma once
// Reading a written shortcut back through the shell's own shortcut object,
// for a caller that must know the shortcut is there rather than that a
// writer was found.

#include "text/ByteBlock.h"

// True when a shortcut file stands at filePath, loads, and names target (by
// its item identifier list, or else by its stored path):
// the same full path in its long form (a stored 8.3 form names the same
// file), compared without regard to case, as Windows compares file names. False for a missing file,
// one that is not a shortcut, another target, a path that is not whole GBK, or when the shell's
// object is not available to read it. The caller has COM initialised on this thread.
bool ShortcutFileNamesTarget(const AnsiText& filePath, const AnsiText& target);
