#pragma once
// Test-side ZIP writer: lays out ZIP bytes by hand (local headers, data,
// central directory, end record) so that a test can make any archive,
// well-formed or lying. Every header field a hostile archive may lie about
// has an override; leave an override empty to get the honest value.
//
//   ZipFixture zip = BuildZip({
//       {.name = "a/", .externalAttributes = 0x10},
//       {.name = "a/b.txt", .data = FixtureBytes("hello"), .method = 8},
//       {.name = "bad.bin", .data = FixtureBytes("x"), .crc = 0x12345678},
//   });
//   WriteFixtureFile("t.zip", zip.bytes);

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "text/ByteBlock.h"

struct ZipFixtureEntry {
  std::string name{};        // name bytes exactly as stored (GBK, "/" separators)
  ByteBlock data{};          // the uncompressed content
  std::uint16_t method = 0;  // 0 stored, 8 deflated here with zlib; any other: data stored as is
  std::uint16_t flags = 0;   // general-purpose flags (bit 0 encrypted, bit 3 data descriptor)
  std::uint32_t externalAttributes = 0;  // low half DOS attributes, high half a Unix mode
  std::uint32_t dosDateTime = 0;         // date in the high 16 bits, time in the low 16 bits
  ByteBlock localExtra{};    // extra field of the local header (see ExtraBlock, UtExtraBlock)
  ByteBlock centralExtra{};  // extra field of the central directory record
  std::uint16_t versionMadeBy = 20;  // central "version made by"
  std::uint16_t versionNeeded = 20;  // "version needed to extract", both headers

  // What the archive lies about. Empty means the true value.
  std::optional<ByteBlock> storedData{};  // bytes written as the entry's data instead of
                                          // compressing `data` (sizes and CRC still follow `data`
                                          // and storedData's length unless overridden)
  std::optional<std::uint32_t> crc{};     // CRC-32 in both headers
  std::optional<std::uint32_t> compressedSize{};    // in both headers
  std::optional<std::uint32_t> uncompressedSize{};  // in both headers
  std::optional<std::uint32_t> localCrc{};          // local header only (applied after crc)
  std::optional<std::uint32_t> localCompressedSize{};
  std::optional<std::uint32_t> localUncompressedSize{};
  std::optional<std::uint16_t> localNameLength{};    // name length word of the local header
  std::optional<std::uint32_t> localSignature{};     // instead of 0x04034B50
  std::optional<std::uint16_t> localMethod{};        // method word of the local header
  std::optional<std::uint32_t> localHeaderOffset{};  // offset recorded in the central record
};

struct ZipFixtureEnd {
  std::optional<std::uint16_t> entriesOnDisk{};  // entries on this disk (default: entry count)
  std::optional<std::uint16_t> totalEntries{};   // entries in total (default: entry count)
  std::uint16_t diskNumber = 0;                  // number of this disk
  std::uint16_t centralDirectoryDisk = 0;        // disk where the central directory starts
  std::optional<std::uint32_t> centralDirectoryOffset{};  // default: the true offset
  std::optional<std::uint32_t> centralDirectorySize{};    // default: the true size
  std::string comment{};                                  // end record comment bytes
  std::optional<std::uint16_t> commentLength{};           // default: comment's length
  ByteBlock leadingBytes{};                               // written before the first local header
  ByteBlock trailingBytes{};                              // written after the end record
};

// The bytes and where the parts landed, for tests that mutate or truncate.
struct ZipFixture {
  ByteBlock bytes{};
  std::vector<std::size_t> localHeaderOffsets{};  // one per entry
  std::vector<std::size_t> dataOffsets{};         // first byte of each entry's stored data
  std::vector<std::size_t> centralRecordOffsets{};
  std::size_t centralDirectoryOffset = 0;
  std::size_t endRecordOffset = 0;
};

ZipFixture BuildZip(const std::vector<ZipFixtureEntry>& entries, const ZipFixtureEnd& end = {});

// Writes bytes to path (an ANSI path, replaced if present); false on failure.
bool WriteFixtureFile(const std::string& path, const ByteBlock& bytes);
// Reads a whole file; empty when it cannot be read.
ByteBlock ReadFixtureFile(const std::string& path);

ByteBlock FixtureBytes(std::string_view text);
// Deterministic bytes of the given length (a simple generator, poorly compressible).
ByteBlock FixtureNoise(std::size_t length, std::uint32_t seed = 1);
// Raw deflate (no zlib header), as ZIP method 8 stores it.
ByteBlock DeflateRaw(const ByteBlock& data);
std::uint32_t FixtureCrc32(const ByteBlock& data);
// A deflated file entry of `mebibytes` MiB of zeros, built without the data
// in memory: one 1 MiB piece deflated and fully flushed (byte-aligned, no
// reference before it), repeated, then an empty final block. About 1 KB per
// MiB.
ZipFixtureEntry ZeroFileEntry(const std::string& name, std::uint32_t mebibytes);
// MS-DOS date and time packed as the entries carry it (seconds rounded down to even).
std::uint32_t DosDateTime(int year, int month, int day, int hour, int minute, int second);

// One extra-field block: tag, 16-bit data size, data.
ByteBlock ExtraBlock(std::uint16_t tag, const ByteBlock& data);
// An Info-ZIP extended timestamp block ("UT"): the flags byte, then the times as given.
ByteBlock UtExtraBlock(std::uint8_t flags, const std::vector<std::uint32_t>& unixTimes);
ByteBlock Concat(const std::vector<ByteBlock>& parts);

void PutLe16(ByteBlock& bytes, std::size_t offset, std::uint16_t value);
void PutLe32(ByteBlock& bytes, std::size_t offset, std::uint32_t value);
