/*
 * Builds small ZIP archives in memory from a model and alters single records in them afterwards.
 * BuildArchive writes local headers and content straight into the output while it collects the
 * central directory in a second string, which it appends once the last entry is written. It copies
 * the fields common to both headers from the local one, so they agree until PatchCentral or
 * PatchLocal changes one side.
 */
#include "tests/tools/host/TestArchive.h"

#include <zlib.h>

namespace {

// Copies the record's memory as it stands, so Record must be trivially copyable, free of padding
// and laid out in ZIP's little-endian order.
template <typename Record>
void AppendRecord(std::string& bytes, const Record& record) {
  bytes.append(reinterpret_cast<const char*>(&record), sizeof(record));
}

std::uint32_t Crc(const std::string& data) {
  return static_cast<std::uint32_t>(
      crc32(0, reinterpret_cast<const Bytef*>(data.data()), static_cast<uInt>(data.size())));
}

// Raw deflate, as ZIP method 8 stores it.
std::string Deflate(const std::string& data) {
  z_stream stream{};
  deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
  // deflateBound gives the worst-case size, so the single Z_FINISH call below has room to
  // complete. The unused rest is cut off afterwards, or it would count as compressed data.
  std::string output(deflateBound(&stream, static_cast<uLong>(data.size())), '\0');
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  stream.avail_in = static_cast<uInt>(data.size());
  stream.next_out = reinterpret_cast<Bytef*>(output.data());
  stream.avail_out = static_cast<uInt>(output.size());
  deflate(&stream, Z_FINISH);
  output.resize(stream.total_out);
  deflateEnd(&stream);
  return output;
}

}  // namespace

TestArchive MinimalProduct() {
  TestArchive model;
  // The values follow the field order of TestEntry: name, data, method, flags, attributes, central
  // extra, local extra. A field inserted there shifts them.
  model.entries.push_back({"Norvane/", "", 0, 0, 0x10, "", ""});
  model.entries.push_back({"Norvane/Norvane.exe", "MZ program", 0, 0, 0x20, "", ""});
  return model;
}

// Writes the model as given, without checking it. Lengths are cut to their field's width: a name
// of 65536 bytes would be recorded with length 0.
ArchiveData BuildArchive(const TestArchive& model) {
  std::string bytes = model.prefix;
  std::string central;
  for (const TestEntry& entry : model.entries) {
    // Taken before the header is appended and counted from the start of the prefix, so offsets
    // stay right with a prefix. Without one, "Norvane/" is at 0 and the next entry at 38: 30 bytes
    // of header and 8 of name.
    const std::uint32_t offset = static_cast<std::uint32_t>(bytes.size());
    LocalFileHeader local{};
    local.signature = kLocalHeaderSignature;
    local.versionNeeded = 20;
    local.flags = entry.flags;
    local.method = entry.method;
    // 09:30:00, and below it 2026-03-16, in DOS form.
    local.dosTime = 0x4BC0;
    local.dosDate = 0x5C70;
    const std::string stored = entry.method == kMethodDeflate ? Deflate(entry.data) : entry.data;
    // CRC and uncompressed size describe the original data; only the compressed size is that of
    // the stored bytes.
    local.crc32 = Crc(entry.data);
    local.compressedSize = static_cast<std::uint32_t>(stored.size());
    local.uncompressedSize = static_cast<std::uint32_t>(entry.data.size());
    local.nameLength = static_cast<std::uint16_t>(entry.name.size());
    local.extraLength = static_cast<std::uint16_t>(entry.localExtra.size());
    AppendRecord(bytes, local);
    bytes += entry.name + entry.localExtra + stored;

    CentralFileHeader header{};
    header.signature = kCentralHeaderSignature;
    header.versionMadeBy = 0x001F;
    header.versionNeeded = local.versionNeeded;
    header.flags = local.flags;
    header.method = local.method;
    header.dosTime = local.dosTime;
    header.dosDate = local.dosDate;
    header.crc32 = local.crc32;
    header.compressedSize = local.compressedSize;
    header.uncompressedSize = local.uncompressedSize;
    header.nameLength = local.nameLength;
    header.extraLength = static_cast<std::uint16_t>(entry.centralExtra.size());
    header.externalAttributes = entry.externalAttributes;
    header.localHeaderOffset = offset;
    AppendRecord(central, header);
    central += entry.name + entry.centralExtra;
  }
  EndOfCentralDirectory end{};
  end.signature = kEndRecordSignature;
  end.diskNumber = model.diskNumber;
  end.centralDirectoryDisk = model.centralDirectoryDisk;
  end.entriesTotal = static_cast<std::uint16_t>(model.entries.size());
  // The sum wraps at 16 bits, so a model can also state too few: two entries plus 65535 gives 1.
  end.entriesOnDisk = static_cast<std::uint16_t>(end.entriesTotal + model.entriesOnDiskExtra);
  end.centralDirectorySize = static_cast<std::uint32_t>(central.size());
  // Must be read before the directory is appended. The bytes of `between` are in neither size nor
  // offset, so they open a gap before the end record.
  end.centralDirectoryOffset = static_cast<std::uint32_t>(bytes.size());
  // The trailer is not counted, so it lies beyond the end that the record declares.
  end.commentLength = static_cast<std::uint16_t>(model.comment.size());
  bytes += central + model.between;
  AppendRecord(bytes, end);
  bytes += model.comment + model.trailer;
  return ArchiveData(bytes.begin(), bytes.end());
}

// Overwrites only the fixed-size record, so nothing after it moves. Changing a length field here
// leaves the name and extra bytes as they were.
void PatchCentral(ArchiveData& archive, std::size_t index,
                  const std::function<void(CentralFileHeader&)>& change) {
  ArchiveCatalog catalog;
  ReadArchiveCatalog(archive, catalog);
  // The catalogue is read anew on each call, so a patch builds on earlier ones; at() throws if the
  // index is not in it.
  CatalogEntry& entry = catalog.entries.at(index);
  change(entry.central);
  WriteRecord(archive, entry.centralRecordOffset, entry.central);
}

void PatchLocal(ArchiveData& archive, std::size_t index,
                const std::function<void(LocalFileHeader&)>& change) {
  ArchiveCatalog catalog;
  ReadArchiveCatalog(archive, catalog);
  CatalogEntry& entry = catalog.entries.at(index);
  change(entry.local);
  // The place comes from the central record, so an offset changed earlier by PatchCentral also
  // decides where this writes.
  WriteRecord(archive, entry.central.localHeaderOffset, entry.local);
}
