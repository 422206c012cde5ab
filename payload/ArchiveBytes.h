#pragma once
// ArchiveBytes: the product's ZIP archive, read-only data of the program
// image in the stored ByteBlock layout (word 1, the archive's length, then
// the archive byte for byte, nothing after it). It is there from process
// start, costs nothing until it is written out, and is never copied or
// changed: StoredBytes(ArchiveBytes) points into the image.

#include "text/ByteBlock.h"

extern "C" const StoredByteBlockHeader ArchiveBytes;
