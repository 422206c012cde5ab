#pragma once
// Where the product lands below the installation directory. One home: the
// finish button and any other road to an installation build the same paths
// (the shortcut's name, kProductShortcutName, and the names beside the
// product are installation/ProductFiles.h's, shared with the uninstaller).

#include "installation/ProductFiles.h"
#include "text/ByteBlock.h"

// The product's main executable: the directory completed with one backslash
// (unless its last byte is one), then "Norvane\Norvane.exe", where the
// archive's entry "Norvane/Norvane.exe" is unpacked. D:\Soft and D:\Soft\ (with
// its backslash) both give D:\Soft\Norvane\Norvane.exe.
AnsiText InstalledExecutablePath(const AnsiText& installationDirectory);
