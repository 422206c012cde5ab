#pragma once
// Where the product lands below the installation directory. One home: the
// finish button and any other road to an installation build the same paths
// (the shortcut's name, kProductShortcutName, and the names beside the
// product are installation/ProductFiles.h's, shared with the uninstaller).

#include "installation/ProductFiles.h"
#include "text/ByteBlock.h"

// The archive's entry of the product's main executable, and its top folder.
inline constexpr char kProductExecutableEntry[] = "Norvane/Norvane.exe";
inline constexpr char kProductFolderEntry[] = "Norvane/";

// The product's main executable: the absolute path at which the extractor
// puts the entry "Norvane/Norvane.exe" for that installation directory
// (LandingPathOf: the walk's join, resolved against the current directory,
// the installer's own folder, as the unpacking resolved a relative
// directory). D:\Soft and D:\Soft\ both give D:\Soft\Norvane\Norvane.exe; D:\乗
// (81 5C) and D:\乗\ both give D:\乗\Norvane\Norvane.exe. The shortcut's
// working directory, the folder part of this path, is absolute with it.
// Empty when the path is not whole GBK.
AnsiText InstalledExecutablePath(const AnsiText& installationDirectory);

// The product folder, where the entry "Norvane/" lands (the same join and
// resolution), with its final backslash: where the uninstaller and the
// installation's record go. Empty when the path is not whole GBK.
AnsiText InstalledProductFolder(const AnsiText& installationDirectory);
