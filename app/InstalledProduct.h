#pragma once
// Where the product lands below the installation directory, and the name of
// its desktop shortcut. One home for both: the finish button and any other
// road to an installation build the same paths.

#include "text/ByteBlock.h"

// "Norvane": the desktop shortcut's name (the file Norvane.lnk).
inline constexpr char kProductShortcutName[] = "Norvane";

// The product's main executable: the directory completed with one backslash
// (unless its last byte is one), then "Norvane\Norvane.exe", where the
// archive's entry "Norvane/Norvane.exe" is unpacked. D:\Soft and D:\Soft\ (with
// its backslash) both give D:\Soft\Norvane\Norvane.exe.
AnsiText InstalledExecutablePath(const AnsiText& installationDirectory);
