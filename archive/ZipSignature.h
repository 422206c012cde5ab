#pragma once
// Recognition of a ZIP archive by its first bytes, before it is opened.

#include "text/ByteBlock.h"

// True when the file's first 32 bytes can be read, the little-endian 32-bit
// value at offset 0 is 0x04034B50 (a local file header) and the
// little-endian signed 32-bit value at offset 24 is at least 1.
//
// Offset 24 is not the uncompressed size (that starts at offset 22): it
// spans the upper half of the first entry's uncompressed size (offsets 24
// and 25) and the first entry's name length (offsets 26 and 27). A first
// entry with a name of 1 to 32,767 bytes therefore passes even with size 0,
// and an empty name passes only with a size of 65,536 bytes or more.
bool LooksLikeZipArchive(const AnsiText& archivePath);
