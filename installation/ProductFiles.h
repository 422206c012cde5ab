#pragma once
// What an installation puts beside the product's own files, by name, and the
// names the installer and the uninstaller both build paths from. Every path
// here is GBK text (code page 936).
//
// The product folder is "<installation directory>\Norvane\", where the
// archive's top folder lands; productFolder arguments end with its
// backslash.

#include "text/ByteBlock.h"

// The product's main program inside the product folder.
inline constexpr char kProductProgramName[] = "Norvane.exe";
// "Norvane": the desktop shortcut's name (the file Norvane.lnk).
inline constexpr char kProductShortcutName[] = "Norvane";
// The uninstaller program and the installation's record, written into the
// product folder after a successful installation.
inline constexpr char kUninstallerName[] = "Uninstall.exe";
inline constexpr char kRecordName[] = "Uninstall.dat";

// The uninstaller's switch that makes it the leftover finisher: started by
// a kept installation that left moved-aside trees, it deletes the
// leftovers its folder's record names, shows nothing and ends.
inline constexpr wchar_t kLeftoversSwitch[] = L"/LEFTOVERS";

AnsiText ProductProgramPath(const AnsiText& productFolder);
AnsiText UninstallerPath(const AnsiText& productFolder);
AnsiText RecordPath(const AnsiText& productFolder);
