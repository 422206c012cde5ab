#pragma once
// ByteBlock and AnsiText: the two values that every module passes around.
//
// ByteBlock is an owned, counted byte sequence with value semantics. The
// empty vector is both the empty block and the absent block. UTF-16 texts
// travel as ByteBlocks of little-endian code units; the blocks this program
// makes end with one zero unit, counted in their length.
//
// AnsiText is an 8-bit text, GBK (code page 936) in this system, lengths in
// bytes. The empty string is both the empty and the absent text. It never
// holds a zero byte: a text ends at its first zero.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

using ByteBlock = std::vector<std::uint8_t>;
using AnsiText = std::string;

// The stored form of a ByteBlock in the program image: this header, then
// `length` bytes. Only the payload uses it.
struct StoredByteBlockHeader {
  std::uint32_t countWord;  // always 1
  std::uint32_t length;     // number of bytes that follow the header
};
static_assert(sizeof(StoredByteBlockHeader) == 8);
static_assert(offsetof(StoredByteBlockHeader, countWord) == 0);
static_assert(offsetof(StoredByteBlockHeader, length) == 4);

// The bytes stored right behind a header.
inline const std::uint8_t* StoredBytes(const StoredByteBlockHeader& header) {
  return reinterpret_cast<const std::uint8_t*>(&header + 1);
}
