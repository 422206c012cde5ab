/*
 * Builds ZIP archives in memory, field by field, so that tests can set true or false values
 * anywhere. BuildZip makes two passes over the entries: the first writes local headers and data
 * and notes where they land, the second writes the central directory from those offsets, and the
 * end record closes it. FactsOf works out the data, CRC and sizes once per entry, so both headers
 * agree unless a local override separates them. The remaining functions make contents and extra
 * fields, patch finished bytes, and move files to and from disk.
 */
#include "tests/support/ZipFixture.h"

#include <zlib.h>

#include <cstdio>

namespace {

constexpr std::uint32_t kLocalSignature = 0x04034B50;
constexpr std::uint32_t kCentralSignature = 0x02014B50;
constexpr std::uint32_t kEndSignature = 0x06054B50;

void Append16(ByteBlock& out, std::uint16_t value) {
  out.push_back(static_cast<std::uint8_t>(value));
  out.push_back(static_cast<std::uint8_t>(value >> 8));
}

// Low half first, and Append16 puts the low byte first, so 0x04034B50 is written as 50 4B 03 04
// whatever the host's byte order.
void Append32(ByteBlock& out, std::uint32_t value) {
  Append16(out, static_cast<std::uint16_t>(value));
  Append16(out, static_cast<std::uint16_t>(value >> 16));
}

void AppendBytes(ByteBlock& out, const void* data, std::size_t length) {
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  out.insert(out.end(), bytes, bytes + length);
}

// The values both headers carry, after the overrides for both.
struct EntryFacts {
  ByteBlock stored;
  std::uint32_t crc;
  std::uint32_t compressedSize;
  std::uint32_t uncompressedSize;
};

// Raw deflate (no zlib header or trailer: windowBits -15) of all of data in
// one deflate call with `flush`; empty unless it answers `expected`.
ByteBlock DeflateRawFlushed(const ByteBlock& data, int flush, int expected) {
  z_stream stream{};
  if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
    return {};
  }
  // All output must fit, as deflate is called only once. deflateBound is meant for a finishing
  // call; the 16 extra bytes leave room for the marker that a flush appends.
  ByteBlock out(deflateBound(&stream, static_cast<uLong>(data.size())) + 16);
  stream.next_in = const_cast<Bytef*>(data.data());
  stream.avail_in = static_cast<uInt>(data.size());
  stream.next_out = out.data();
  stream.avail_out = static_cast<uInt>(out.size());
  const int result = deflate(&stream, flush);
  out.resize(stream.total_out);
  deflateEnd(&stream);
  // Finishing must answer Z_STREAM_END and flushing Z_OK. Input left over means that the output is
  // cut short, so nothing is returned.
  if (result != expected || stream.avail_in != 0) {
    return {};
  }
  return out;
}

// The CRC and uncompressed size come from `data`, the compressed size from the bytes really
// stored. With 5 bytes of `data` and a 3-byte storedData, the headers say 5 uncompressed and 3
// compressed.
EntryFacts FactsOf(const ZipFixtureEntry& entry) {
  EntryFacts facts;
  if (entry.storedData) {
    facts.stored = *entry.storedData;
  } else if (entry.method == 8) {
    facts.stored = DeflateRaw(entry.data);
  } else {
    facts.stored = entry.data;
  }
  facts.crc = entry.crc.value_or(FixtureCrc32(entry.data));
  facts.compressedSize =
      entry.compressedSize.value_or(static_cast<std::uint32_t>(facts.stored.size()));
  facts.uncompressedSize =
      entry.uncompressedSize.value_or(static_cast<std::uint32_t>(entry.data.size()));
  return facts;
}

}  // namespace

ZipFixture BuildZip(const std::vector<ZipFixtureEntry>& entries, const ZipFixtureEnd& end) {
  ZipFixture zip;
  ByteBlock& out = zip.bytes;
  AppendBytes(out, end.leadingBytes.data(), end.leadingBytes.size());

  std::vector<EntryFacts> facts;
  for (const ZipFixtureEntry& entry : entries) {
    facts.push_back(FactsOf(entry));
    const EntryFacts& fact = facts.back();
    // Counted from the start of the buffer, leading bytes included: with 10 of them the first
    // header is recorded at offset 10.
    zip.localHeaderOffsets.push_back(out.size());
    Append32(out, entry.localSignature.value_or(kLocalSignature));
    Append16(out, entry.versionNeeded);
    Append16(out, entry.flags);
    Append16(out, entry.localMethod.value_or(entry.method));
    Append32(out, entry.dosDateTime);
    // The local override wins over the shared one, which wins over the computed value: crc 1 with
    // localCrc 2 gives 2 here and 1 in the central record.
    Append32(out, entry.localCrc.value_or(fact.crc));
    Append32(out, entry.localCompressedSize.value_or(fact.compressedSize));
    Append32(out, entry.localUncompressedSize.value_or(fact.uncompressedSize));
    // Only the length word can lie; the whole name is still written. With "a.txt" and a length of
    // 3, a reader takes "a.t" as the name and looks for what follows two bytes too early.
    Append16(out, entry.localNameLength.value_or(static_cast<std::uint16_t>(entry.name.size())));
    Append16(out, static_cast<std::uint16_t>(entry.localExtra.size()));
    AppendBytes(out, entry.name.data(), entry.name.size());
    AppendBytes(out, entry.localExtra.data(), entry.localExtra.size());
    zip.dataOffsets.push_back(out.size());
    // No data descriptor follows, even when flag bit 3 is set; the local header carries the CRC
    // and sizes in any case.
    AppendBytes(out, fact.stored.data(), fact.stored.size());
  }

  zip.centralDirectoryOffset = out.size();
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const ZipFixtureEntry& entry = entries[i];
    const EntryFacts& fact = facts[i];
    zip.centralRecordOffsets.push_back(out.size());
    Append32(out, kCentralSignature);
    Append16(out, entry.versionMadeBy);
    Append16(out, entry.versionNeeded);
    Append16(out, entry.flags);
    // The central record takes `method` itself; localMethod makes only the local header differ.
    Append16(out, entry.method);
    Append32(out, entry.dosDateTime);
    Append32(out, fact.crc);
    Append32(out, fact.compressedSize);
    Append32(out, fact.uncompressedSize);
    Append16(out, static_cast<std::uint16_t>(entry.name.size()));
    Append16(out, static_cast<std::uint16_t>(entry.centralExtra.size()));
    Append16(out, 0);  // comment length
    Append16(out, 0);  // disk number start
    Append16(out, 0);  // internal attributes
    Append32(out, entry.externalAttributes);
    Append32(out, entry.localHeaderOffset.value_or(
                      static_cast<std::uint32_t>(zip.localHeaderOffsets[i])));
    AppendBytes(out, entry.name.data(), entry.name.size());
    AppendBytes(out, entry.centralExtra.data(), entry.centralExtra.size());
  }

  // The field has 16 bits, so the default count is modulo 65536: 65536 entries are recorded as 0.
  const auto count = static_cast<std::uint16_t>(entries.size());
  // Taken before the signature is appended, so the difference below covers exactly the central
  // records.
  zip.endRecordOffset = out.size();
  Append32(out, kEndSignature);
  Append16(out, end.diskNumber);
  Append16(out, end.centralDirectoryDisk);
  Append16(out, end.entriesOnDisk.value_or(count));
  Append16(out, end.totalEntries.value_or(count));
  Append32(out, end.centralDirectorySize.value_or(
                    static_cast<std::uint32_t>(zip.endRecordOffset - zip.centralDirectoryOffset)));
  Append32(out, end.centralDirectoryOffset.value_or(
                    static_cast<std::uint32_t>(zip.centralDirectoryOffset)));
  Append16(out, end.commentLength.value_or(static_cast<std::uint16_t>(end.comment.size())));
  AppendBytes(out, end.comment.data(), end.comment.size());
  AppendBytes(out, end.trailingBytes.data(), end.trailingBytes.size());
  return zip;
}

bool WriteFixtureFile(const std::string& path, const ByteBlock& bytes) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) {
    return false;
  }
  const bool written =
      bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  // Buffered bytes may reach the disk only on closing, so a write can still fail here. The file is
  // closed even after a short write.
  const bool closed = std::fclose(file) == 0;
  return written && closed;
}

ByteBlock ReadFixtureFile(const std::string& path) {
  ByteBlock bytes;
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) {
    return bytes;
  }
  std::uint8_t buffer[4096];
  std::size_t got;
  while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
    bytes.insert(bytes.end(), buffer, buffer + got);
  }
  std::fclose(file);
  return bytes;
}

ByteBlock FixtureBytes(std::string_view text) {
  return ByteBlock(text.begin(), text.end());
}

ByteBlock FixtureNoise(std::size_t length, std::uint32_t seed) {
  ByteBlock bytes(length);
  // The + 1 keeps seed 0 from starting at state 0, where the shifts and xors would yield nothing
  // but zeros. Equal seeds give equal bytes, and a shorter run is the beginning of a longer one.
  std::uint32_t state = seed * 2654435761u + 1;
  for (std::uint8_t& byte : bytes) {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    byte = static_cast<std::uint8_t>(state >> 24);
  }
  return bytes;
}

ByteBlock DeflateRaw(const ByteBlock& data) {
  return DeflateRawFlushed(data, Z_FINISH, Z_STREAM_END);
}

ZipFixtureEntry ZeroFileEntry(const std::string& name, std::uint32_t mebibytes) {
  const ByteBlock piece(1u << 20, 0);
  // A full flush forgets the earlier input, so copies of this piece decode correctly one after
  // another.
  const ByteBlock flushed = DeflateRawFlushed(piece, Z_FULL_FLUSH, Z_OK);
  if (flushed.empty()) {
    // Failure gives a default entry, recognisable by its empty name.
    return {};
  }
  ZipFixtureEntry entry{.name = name, .method = 8};
  entry.storedData.emplace();
  uLong crc = crc32(0, nullptr, 0);
  for (std::uint32_t i = 0; i < mebibytes; ++i) {
    entry.storedData->insert(entry.storedData->end(), flushed.begin(), flushed.end());
    // The CRC is carried on from piece to piece, so it ends as that of the whole content.
    crc = crc32(crc, piece.data(), static_cast<uInt>(piece.size()));
  }
  // The empty final block: BFINAL 1, fixed codes, the end-of-block code.
  entry.storedData->insert(entry.storedData->end(), {0x03, 0x00});
  // `data` stays empty, so without these two values FactsOf would describe an empty file.
  entry.crc = static_cast<std::uint32_t>(crc);
  // 3 MiB gives 3145728. The field has 32 bits, so `mebibytes` must stay below 4096, which would
  // wrap to 0.
  entry.uncompressedSize = mebibytes << 20;
  return entry;
}

std::uint32_t FixtureCrc32(const ByteBlock& data) {
  return static_cast<std::uint32_t>(
      crc32(crc32(0, nullptr, 0), data.data(), static_cast<uInt>(data.size())));
}

// Parts are not range-checked; the year must lie in 1980 to 2107 to fit its 7 bits. For 2001-02-03
// 04:05:07 the date is 21<<9 | 2<<5 | 3 = 0x2A43 and the time 4<<11 | 5<<5 | 3 = 0x20A3, together
// 0x2A4320A3.
std::uint32_t DosDateTime(int year, int month, int day, int hour, int minute, int second) {
  const std::uint32_t date = static_cast<std::uint32_t>(((year - 1980) << 9) | (month << 5) | day);
  const std::uint32_t time =
      static_cast<std::uint32_t>((hour << 11) | (minute << 5) | (second / 2));
  return (date << 16) | time;
}

// The size word counts the data alone, not the 4 bytes of tag and size before it.
ByteBlock ExtraBlock(std::uint16_t tag, const ByteBlock& data) {
  ByteBlock out;
  Append16(out, tag);
  Append16(out, static_cast<std::uint16_t>(data.size()));
  AppendBytes(out, data.data(), data.size());
  return out;
}

// The flags are not matched against the number of times, so a test can make them disagree. One
// time gives 5 data bytes and a block of 9.
ByteBlock UtExtraBlock(std::uint8_t flags, const std::vector<std::uint32_t>& unixTimes) {
  ByteBlock data{flags};
  for (std::uint32_t time : unixTimes) {
    Append32(data, time);
  }
  return ExtraBlock(0x5455, data);  // tag bytes 0x55 0x54, "UT"
}

ByteBlock Concat(const std::vector<ByteBlock>& parts) {
  ByteBlock out;
  for (const ByteBlock& part : parts) {
    AppendBytes(out, part.data(), part.size());
  }
  return out;
}

// Overwrites in place, so the length and the offsets noted in ZipFixture stay valid.
void PutLe16(ByteBlock& bytes, std::size_t offset, std::uint16_t value) {
  bytes.at(offset) = static_cast<std::uint8_t>(value);
  bytes.at(offset + 1) = static_cast<std::uint8_t>(value >> 8);
}

void PutLe32(ByteBlock& bytes, std::size_t offset, std::uint32_t value) {
  // 0x12345678 at offset 10 puts 78 56 at 10 and 34 12 at 12.
  PutLe16(bytes, offset, static_cast<std::uint16_t>(value));
  PutLe16(bytes, offset + 2, static_cast<std::uint16_t>(value >> 16));
}
