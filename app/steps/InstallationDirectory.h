#pragma once
// The installation directory's one form. Whatever spelling reaches an
// installation (the path box, /D=, the directory an unattended run finds by
// itself) is made absolute and normal once, before anything is written, as
// the file system reads it; that form is the one created, recorded,
// registered, put on the shortcut and shown in the path box.

#include "text/ByteBlock.h"

// normal: typed resolved by GetFullPathNameW against the current directory
// (the installer's own folder, where the runtime puts it): "." and ".."
// parts resolved, "/" made "\", doubled separators collapsed, a relative
// directory made absolute; without a final backslash unless it is a root
// ("D:\"). GBK text. False, with normal left as it was, when typed is
// empty, is not whole GBK, has a component Windows does not hold as typed
// (a trailing space or dot, text/TrimmedComponent.h: the folder made would
// not be the one the text names), or when the resolved path is not whole
// GBK.
bool NormalInstallationDirectory(const AnsiText& typed, AnsiText& normal);

// The installation directory that a /D= names, given as typed: the directory
// above it when the last component of its normal form is the product
// folder's own name ("Norvane", in any case), in its normal form, so that
// a location passed back from the Apps entry's InstallLocation
// (C:\Apps\Norvane) installs into that very folder rather than into
// C:\Apps\Norvane\Norvane; a root keeps its backslash (C:\Norvane gives
// C:\). Any other text, one without a normal form among them, as typed:
// the installation normalizes or refuses it as any other. The path box
// keeps its own rule (the folder typed gets the product folder below it).
AnsiText DirectoryOfNamedLocation(const AnsiText& typed);
