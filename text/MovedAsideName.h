#pragma once
// The name under which an installation keeps a file's original while it
// writes the replacement (a rename in the same folder): one rule for the
// extraction's record, which moves files aside and back, and for the
// uninstaller, which removes what a killed installation left so.

#include "text/ByteBlock.h"

// The fixed suffix of a moved-aside file: "NorvaneCore.dll" waits as
// "NorvaneCore.dll.~replaced".
inline constexpr char kMovedAsideSuffix[] = ".~replaced";

// Where the original of path waits: path followed by kMovedAsideSuffix.
inline AnsiText MovedAsidePath(const AnsiText& path) {
  return path + kMovedAsideSuffix;
}
