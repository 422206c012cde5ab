#pragma once
// The CRC-32 (zlib's, the one a ZIP entry declares) of a file's bytes as
// they are on disk, read whole in large sequential chunks: what a repair
// compares each installed file with.

#include <cstdint>
#include <string>

// path as the wide file functions take it. False when the file cannot be
// opened (read sharing only: a file another process writes is not taken)
// or read to its end; crc32 and size are then left as they were.
bool FileCrc32(const std::wstring& path, std::uint32_t& crc32, std::uint64_t& size);
