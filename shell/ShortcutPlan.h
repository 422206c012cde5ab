#pragma once
// What a desktop shortcut is made of before anything is written: the file's
// path and the value of every property, from the caller's arguments.

#include <cstdint>
#include <optional>

#include "text/ByteBlock.h"

// The property values in the order they are written. Texts are GBK; the
// writers hand them to the platform converted from code page 936.
struct ShortcutPlan {
  AnsiText filePath;          // the desktop directory, the name and ".lnk"
  AnsiText targetPath;        // TargetPath: the target as given
  AnsiText workingDirectory;  // WorkingDirectory: the target's folder, with its backslash
  AnsiText iconLocation;      // IconLocation: "path,index"
  std::int32_t windowStyle;   // WindowStyle
  AnsiText description;       // Description
  AnsiText arguments;         // Arguments
  AnsiText hotkey;            // Hotkey, in the automation object's text form
};

// The shortcut's file: a name with a backslash is cut to its last component
// without extension; ".lnk" is appended unless the name holds ".lnk"
// anywhere, in any case. desktopDirectory ends with a backslash (or is empty:
// then the path is the bare file name).
AnsiText ShortcutFilePath(const AnsiText& desktopDirectory, const AnsiText& name);

// The target's folder: every path segment but the last, each followed by a
// backslash. None for a target of fewer than two segments (no backslash, or
// only a trailing one).
std::optional<AnsiText> WorkingDirectoryOf(const AnsiText& target);

// The icon: iconLocation when it is given (even empty); otherwise the target
// with ",0", or "SHELL32.dll,4" for a target without extension.
AnsiText IconLocationFor(const AnsiText& target, const std::optional<AnsiText>& iconLocation);

// The whole plan; none when the target has fewer than two segments.
std::optional<ShortcutPlan> PlanShortcut(const AnsiText& desktopDirectory, const AnsiText& name,
                                         const AnsiText& target, const AnsiText& arguments,
                                         const std::optional<AnsiText>& iconLocation,
                                         std::int32_t windowStyle, const AnsiText& description,
                                         const AnsiText& hotkey);
