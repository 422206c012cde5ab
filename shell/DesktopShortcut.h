#pragma once
// The desktop shortcut: a ".lnk" file in the current user's desktop
// directory, or in the desktop folder a shell folder identifier names
// (desktopCsidl: CSIDL_COMMON_DESKTOPDIRECTORY, every user's; kNoCsidl, the
// default, is the current user's).

#include <cstdint>
#include <optional>

#include "shell/ShellFolders.h"
#include "text/ByteBlock.h"

// Writes the shortcut `name` to `target` into the desktop directory
// (GetSpecialFolderText). The file: `name` cut to its last component without
// extension when it holds a backslash, ".lnk" appended unless it holds
// ".lnk" in any case. The properties, in this order: TargetPath `target`,
// WorkingDirectory the target's folder with its backslash, IconLocation
// `iconLocation` when given (even empty) or else the target with ",0"
// ("SHELL32.dll,4" for a target without extension), WindowStyle,
// Description, Arguments, Hotkey; left-out texts are written empty.
//
// A target of fewer than two path segments gives false before anything is
// done: an existing file of the shortcut's name stays. Otherwise the
// shortcut is written through the Windows Script Host's shell object, or,
// where that object cannot be created, through the shell's own shortcut
// object; an existing file at the shortcut's path is deleted by the writer
// that replaces it, once its object exists, so that where neither object
// is available the old file stays. The result is true when a shortcut
// object was obtained (a later failed write or save does not change it),
// false when neither object is available. The texts are GBK and reach the
// platform converted with code page 936.
bool CreateDesktopShortcut(const AnsiText& name, const AnsiText& target,
                           const AnsiText& arguments = {},
                           const std::optional<AnsiText>& iconLocation = std::nullopt,
                           std::int32_t windowStyle = 0, const AnsiText& description = {},
                           const AnsiText& hotkey = {}, std::int32_t desktopCsidl = kNoCsidl);

// The same shortcut with every optional value left out, for a caller that
// must know it is there (an unattended installation's exit code): true only
// when afterwards a shortcut file stands at the desktop path and names
// `target` (read back through the shell's own shortcut object). Where the
// desktop directory cannot be found nothing at all is written (no bare file
// name in the current directory) and the answer is false.
bool CreateVerifiedDesktopShortcut(const AnsiText& name, const AnsiText& target,
                                   std::int32_t desktopCsidl = kNoCsidl);
