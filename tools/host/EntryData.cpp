/*
 * Unpacks one entry's data without keeping it and compares its length and CRC-32 with the central
 * directory's. FindEntryDataFault first makes sure the data lies within the archive, then gives
 * stored bytes straight to UpdateCrc or sends a deflate stream through InflateStream, which passes
 * each buffer to UpdateCrc. Lengths are compared before the CRC-32.
 */
#include "tools/host/EntryData.h"

#include <zlib.h>

#include <cstdio>

namespace {

std::string Hex(std::uint32_t value) {
  char text[16];
  std::snprintf(text, sizeof(text), "0x%08X", value);
  return text;
}

// zlib takes the length as a uInt, which can be narrower than size_t, so long data goes in pieces:
// 0x60000000 bytes become 0x40000000 and 0x20000000. Length 0 returns `crc` unchanged.
std::uint32_t UpdateCrc(std::uint32_t crc, const std::uint8_t* bytes, std::size_t length) {
  while (length > 0) {
    const uInt chunk = static_cast<uInt>(length > 0x40000000 ? 0x40000000 : length);
    crc = static_cast<std::uint32_t>(crc32(crc, bytes, chunk));
    bytes += chunk;
    length -= chunk;
  }
  return crc;
}

// Inflates the raw deflate stream; `crc` and `produced` describe its output,
// counted up to one byte beyond `limit`. False with `fault` when the stream
// is broken or does not end within the data.
bool InflateStream(const std::uint8_t* input, std::uint32_t inputLength, std::uint32_t limit,
                   std::uint32_t& crc, std::uint64_t& produced, std::string& fault) {
  z_stream stream{};
  // Negative window bits select raw deflate, the form ZIP entries hold, without zlib's header and
  // trailer.
  if (inflateInit2(&stream, -MAX_WBITS) != Z_OK) {
    fault = "data: the deflate stream cannot be read";
    return false;
  }
  stream.next_in = const_cast<Bytef*>(input);
  stream.avail_in = inputLength;
  std::uint8_t buffer[16384];
  int status = Z_OK;
  crc = 0;
  produced = 0;
  // Goes on when `produced` equals `limit`, because the end of the stream may not have been seen
  // yet: 16,384 bytes fill the buffer once, and a second round finds the end or surplus output.
  // Past the limit it stops, so an oversized stream costs at most one more buffer.
  while (status == Z_OK && produced <= limit) {
    stream.next_out = buffer;
    stream.avail_out = sizeof(buffer);
    status = inflate(&stream, Z_NO_FLUSH);
    const std::size_t written = sizeof(buffer) - stream.avail_out;
    crc = UpdateCrc(crc, buffer, written);
    produced += written;
  }
  inflateEnd(&stream);
  // Too much output also returns true; the caller sees it in `produced` and words that fault
  // itself.
  if (status == Z_STREAM_END || produced > limit) {
    return true;
  }
  fault = status == Z_OK || status == Z_BUF_ERROR
              ? "data: the deflate stream does not end within the entry's " +
                    std::to_string(inputLength) + " bytes"
              : "data: the deflate stream is damaged";
  return false;
}

}  // namespace

std::string FindEntryDataFault(const ArchiveData& archive, std::uint64_t dataOffset,
                               const CentralFileHeader& central) {
  // Compares by subtraction, after the first test has ruled out a negative result, so no sum can
  // wrap.
  if (dataOffset > archive.size() || archive.size() - dataOffset < central.compressedSize) {
    return "data: the entry's data runs past the end of the archive";
  }
  const std::uint8_t* data = archive.data() + dataOffset;
  std::uint32_t crc = 0;
  std::uint64_t produced = 0;
  if (central.method == kMethodStored) {
    if (central.compressedSize != central.uncompressedSize) {
      return "data: a stored entry of " + std::to_string(central.compressedSize) +
             " bytes lists an unpacked size of " + std::to_string(central.uncompressedSize);
    }
    crc = UpdateCrc(0, data, central.compressedSize);
    produced = central.compressedSize;
  } else {
    std::string fault;
    if (!InflateStream(data, central.compressedSize, central.uncompressedSize, crc, produced,
                       fault)) {
      return fault;
    }
    if (produced > central.uncompressedSize) {
      return "data: the deflate stream unpacks to more than the listed " +
             std::to_string(central.uncompressedSize) + " bytes";
    }
    if (produced < central.uncompressedSize) {
      return "data: the deflate stream unpacks to " + std::to_string(produced) +
             " bytes, not the listed " + std::to_string(central.uncompressedSize);
    }
  }
  if (crc != central.crc32) {
    return "data: the unpacked data has the CRC-32 " + Hex(crc) + ", the central directory lists " +
           Hex(central.crc32);
  }
  return {};
}
