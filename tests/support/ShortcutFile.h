#pragma once
// Reading a shortcut (".lnk") file back through the shell's own shortcut
// object, to check what a writer put into it.

#include <windows.h>

#include <ostream>
#include <string>
#include <vector>

struct ShortcutFile {
  bool loaded = false;  // the file exists and the shell object loaded it
  std::wstring targetPath;
  std::wstring workingDirectory;
  std::wstring iconPath;
  int iconIndex = 0;
  // The ShowCommand field of the file's header (offset 0x3C), as stored: the
  // shell object's GetShowCmd of this Wine answers 1 whatever is stored.
  DWORD showCommand = 0;
  std::wstring description;
  std::wstring arguments;
  WORD hotkey = 0;

  bool operator==(const ShortcutFile&) const = default;
};

void PrintTo(const ShortcutFile& shortcut, std::ostream* out);

// The shortcut "安装完成" writes for an installation into directory (absolute,
// without a trailing backslash): the installed Norvane.exe, its folder as
// working directory, its first icon.
ShortcutFile ProductShortcut(const std::wstring& directory);

// Loads the file (COM is initialised for the call); `loaded` false when it
// cannot be read. The target is the path as stored, not resolved.
ShortcutFile ReadShortcutFile(const std::wstring& path);

// The user's desktop directory as the shell reports it, without a trailing
// backslash.
std::wstring DesktopDirectory();

// The names in a directory (without "." and ".."), exactly as the file
// system keeps them, sorted.
std::vector<std::wstring> WideNamesIn(const std::wstring& directory);
