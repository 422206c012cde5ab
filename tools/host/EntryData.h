#pragma once
// The check of one file entry's data: what the installer's reader would write
// for it is exactly what the central directory lists.

#include <string>

#include "tools/host/ZipFormat.h"

// Empty when the entry's data, `central.compressedSize` bytes at
// `dataOffset`, unpacks to `central.uncompressedSize` bytes whose CRC-32 is
// `central.crc32`: stored data with both sizes equal, or one raw deflate
// stream that ends within the data. Otherwise "data: <detail>". The reader
// never tests the CRC-32 and stops at the listed size, so a damaged entry
// would be installed damaged, cut short or with the stream's extra bytes
// dropped, and reported as done.
std::string FindEntryDataFault(const ArchiveData& archive, std::uint64_t dataOffset,
                               const CentralFileHeader& central);
