/*
 * Loads an archive into memory and walks its records from the back: the end record gives the
 * central directory, and each central header gives its local header. All reads are bounds-checked,
 * and the first record that fails ends the walk with false, leaving the entries gathered so far in
 * the catalog.
 */
#include "tools/host/ZipCatalog.h"

#include <fstream>
#include <iterator>

bool ReadArchiveCatalog(const ArchiveData& archive, ArchiveCatalog& catalog) {
  catalog = {};
  if (archive.size() < sizeof(EndOfCentralDirectory)) {
    return false;
  }
  const std::uint64_t last = archive.size() - sizeof(EndOfCentralDirectory);
  const std::uint64_t first = last > 0xFFFF ? last - 0xFFFF : 0;
  bool found = false;
  // Searches backwards, so the signature nearest the end of the file wins. The decrement happens
  // in the test, so the body sees `last` down to `first`: a 22-byte archive has both at 0 and is
  // tried once, at offset 0. The size check above guarantees that each record fits.
  for (std::uint64_t offset = last + 1; offset-- > first && !found;) {
    ReadRecord(archive, offset, catalog.end);
    found = catalog.end.signature == kEndRecordSignature;
    catalog.endRecordOffset = offset;
  }
  if (!found) {
    return false;
  }
  std::uint64_t position = catalog.end.centralDirectoryOffset;
  for (std::uint32_t index = 0; index < catalog.end.entriesTotal; ++index) {
    CatalogEntry entry{};
    entry.centralRecordOffset = position;
    if (!ReadRecord(archive, position, entry.central) ||
        entry.central.signature != kCentralHeaderSignature) {
      return false;
    }
    const std::uint64_t nameOffset = position + sizeof(entry.central);
    if (!ReadBytes(archive, nameOffset, entry.central.nameLength, entry.name) ||
        !ReadBytes(archive, nameOffset + entry.central.nameLength, entry.central.extraLength,
                   entry.centralExtra)) {
      return false;
    }
    // The comment is not kept, but its length must be stepped over to reach the next central
    // header.
    position = nameOffset + entry.central.nameLength + entry.central.extraLength +
               entry.central.commentLength;
    const std::uint64_t localOffset = entry.central.localHeaderOffset;
    if (!ReadRecord(archive, localOffset, entry.local) ||
        entry.local.signature != kLocalHeaderSignature) {
      return false;
    }
    // The local name and extra field have lengths of their own, which may differ from the central
    // ones, so the data offset must come from the local header.
    const std::uint64_t localNameOffset = localOffset + sizeof(entry.local);
    if (!ReadBytes(archive, localNameOffset, entry.local.nameLength, entry.localName) ||
        !ReadBytes(archive, localNameOffset + entry.local.nameLength, entry.local.extraLength,
                   entry.localExtra)) {
      return false;
    }
    entry.dataOffset = localNameOffset + entry.local.nameLength + entry.local.extraLength;
    catalog.entries.push_back(entry);
  }
  return true;
}

bool ReadArchiveFile(const std::string& path, ArchiveData& archive) {
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    return false;
  }
  archive.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  return !file.bad();
}
