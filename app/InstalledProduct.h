#pragma once
// Where the product lands below the installation directory, and the name of
// its desktop shortcut. One home for both: the finish button and any other
// road to an installation build the same paths.

#include "text/ByteBlock.h"

// "Norvane": the desktop shortcut's name (the file Norvane.lnk).
inline constexpr char kProductShortcutName[] = "Norvane";

// The archive's entry of the product's main executable.
inline constexpr char kProductExecutableEntry[] = "Norvane/Norvane.exe";

// The product's main executable: the absolute path at which the extractor
// puts the entry "Norvane/Norvane.exe" for that installation directory
// (LandingPathOf: the walk's join, resolved against the current directory,
// the installer's own folder, as the unpacking resolved a relative
// directory). D:\Soft and D:\Soft\ both give D:\Soft\Norvane\Norvane.exe; D:\乗
// (81 5C) and D:\乗\ both give D:\乗\Norvane\Norvane.exe. The shortcut's
// working directory, the folder part of this path, is absolute with it.
// Empty when the path is not whole GBK.
AnsiText InstalledExecutablePath(const AnsiText& installationDirectory);
