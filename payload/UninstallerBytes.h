#pragma once
// UninstallerBytes: the uninstaller program (uninstaller/, Uninstall.exe),
// the program image's second read-only block, in the stored ByteBlock layout
// of ArchiveBytes (word 1, the program's length, then the program byte for
// byte). The installer writes it into the product folder in one write
// straight from the image after a successful installation.

#include "text/ByteBlock.h"

extern "C" const StoredByteBlockHeader UninstallerBytes;
