#include "tools/host/ArchiveCheck.h"

#include <cstdio>
#include <fstream>

#include "tools/host/GbkText.h"
#include "tools/host/NameRules.h"

namespace {

constexpr std::uint64_t kSizeLimit = 0x100000000ull;  // 4 GiB
constexpr std::uint32_t kZip64Marker32 = 0xFFFFFFFF;
constexpr std::uint16_t kZip64Marker16 = 0xFFFF;
constexpr std::uint16_t kMaximumFirstNameLength = 32767;
const char kMainProgramName[] = "Norvane/Norvane.exe";

std::string Hex(std::uint32_t value) {
  char text[16];
  std::snprintf(text, sizeof(text), "0x%08X", value);
  return text;
}

std::string EntryLabel(std::size_t index, const std::string& name) {
  return "entry " + std::to_string(index + 1) + " " + DisplayName(name);
}

bool HasBlock(const std::vector<ExtraBlock>& blocks, std::uint16_t headerId) {
  for (const ExtraBlock& block : blocks) {
    if (block.headerId == headerId) {
      return true;
    }
  }
  return false;
}

// The end record's offset: the record whose comment runs exactly to the end
// of the archive. `fault` tells why there is none.
bool FindEndRecord(const ArchiveData& archive, std::uint64_t& endOffset, std::string& fault) {
  const std::uint64_t size = archive.size();
  const std::uint64_t last = size - sizeof(EndOfCentralDirectory);
  const std::uint64_t first = last > 0xFFFF ? last - 0xFFFF : 0;
  std::uint64_t trailingFound = 0;
  bool anyFound = false;
  for (std::uint64_t offset = last + 1; offset-- > first;) {
    EndOfCentralDirectory end{};
    ReadRecord(archive, offset, end);
    if (end.signature != kEndRecordSignature) {
      continue;
    }
    const std::uint64_t recordEnd = offset + sizeof(end) + end.commentLength;
    if (recordEnd == size) {
      endOffset = offset;
      return true;
    }
    if (recordEnd < size && !anyFound) {
      anyFound = true;
      trailingFound = size - recordEnd;
    }
  }
  fault = anyFound ? "archive: end: " + std::to_string(trailingFound) +
                         " bytes follow the end record; nothing may come after it"
                   : "archive: end: no end-of-central-directory record";
  return false;
}

struct CentralEntry {
  CentralFileHeader header;
  std::string name;
  std::string extra;
};

std::string FindEntryFault(const ArchiveData& archive, const CentralEntry& entry, std::size_t index,
                           std::uint64_t centralOffset) {
  const CentralFileHeader& central = entry.header;
  const std::string label = EntryLabel(index, entry.name);
  std::vector<ExtraBlock> centralBlocks;
  if (!SplitExtraField(entry.extra, centralBlocks)) {
    return label + ": central directory: the extra field is malformed";
  }
  if (central.compressedSize == kZip64Marker32 || central.uncompressedSize == kZip64Marker32 ||
      central.localHeaderOffset == kZip64Marker32 || central.diskNumberStart == kZip64Marker16 ||
      HasBlock(centralBlocks, kZip64ExtraId)) {
    return label + ": size: the entry uses ZIP64 fields, which are not supported";
  }
  if (central.diskNumberStart != 0) {
    return label + ": volumes: the entry starts on disk " +
           std::to_string(central.diskNumberStart) + ", not on disk 0";
  }
  if ((central.flags & (kFlagEncrypted | kFlagStrongEncryption)) != 0) {
    return label + ": encryption: the entry is encrypted (flags " + Hex(central.flags) +
           "); no password is ever supplied";
  }
  if (central.method != kMethodStored && central.method != kMethodDeflate) {
    return label + ": methods: method " + std::to_string(central.method) +
           ", only stored (0) and deflate (8) are supported";
  }
  const std::string nameFault = FindNameFault(entry.name);
  if (!nameFault.empty()) {
    return label + ": " + nameFault;
  }
  if (index == 0 && central.localHeaderOffset != 0) {
    return label + ": start: the first entry's local header is at offset " +
           std::to_string(central.localHeaderOffset) + ", not at the start of the archive";
  }
  LocalFileHeader local;
  if (central.localHeaderOffset >= centralOffset ||
      !ReadRecord(archive, central.localHeaderOffset, local) ||
      central.localHeaderOffset + sizeof(local) > centralOffset ||
      local.signature != kLocalHeaderSignature) {
    return label + ": local header: no local file header at offset " +
           std::to_string(central.localHeaderOffset);
  }
  std::string localName;
  std::string localExtra;
  const std::uint64_t nameOffset = central.localHeaderOffset + sizeof(local);
  const std::uint64_t dataOffset = nameOffset + local.nameLength + local.extraLength;
  if (!ReadBytes(archive, nameOffset, local.nameLength, localName) ||
      !ReadBytes(archive, nameOffset + local.nameLength, local.extraLength, localExtra) ||
      dataOffset + central.compressedSize > centralOffset) {
    return label + ": local header: the entry's data runs into the central directory";
  }
  if (localName != entry.name) {
    return label + ": local header: the local name " + DisplayName(localName) +
           " differs from the central directory's";
  }
  if (local.flags != central.flags || local.method != central.method) {
    return label + ": local header: flags or method differ from the central directory's";
  }
  if ((local.flags & kFlagDataDescriptor) == 0 &&
      (local.crc32 != central.crc32 || local.compressedSize != central.compressedSize ||
       local.uncompressedSize != central.uncompressedSize)) {
    return label + ": local header: CRC-32 or sizes differ from the central directory's";
  }
  std::vector<ExtraBlock> localBlocks;
  if (!SplitExtraField(localExtra, localBlocks)) {
    return label + ": local header: the extra field is malformed";
  }
  if (HasBlock(localBlocks, kZip64ExtraId)) {
    return label + ": size: the local header carries a ZIP64 field, which is not supported";
  }
  return {};
}

}  // namespace

std::string FindArchiveFault(const ArchiveData& archive) {
  if (archive.size() >= kSizeLimit) {
    return "archive: size: " + std::to_string(archive.size()) + " bytes, not under 4 GiB";
  }
  LocalFileHeader first;
  if (!ReadRecord(archive, 0, first) || first.signature != kLocalHeaderSignature) {
    return "entry 1: start: the archive does not begin with a local file header (signature " +
           Hex(kLocalHeaderSignature) + ")";
  }
  if (first.nameLength < 1 || first.nameLength > kMaximumFirstNameLength) {
    return "entry 1: start: the first entry's name is " + std::to_string(first.nameLength) +
           " bytes long, not 1 to 32767";
  }
  if (archive.size() < sizeof(first) + sizeof(EndOfCentralDirectory)) {
    return "archive: end: no end-of-central-directory record";
  }
  std::uint64_t endOffset = 0;
  std::string fault;
  if (!FindEndRecord(archive, endOffset, fault)) {
    return fault;
  }
  EndOfCentralDirectory end{};
  ReadRecord(archive, endOffset, end);
  std::uint32_t locatorSignature = 0;
  if (endOffset >= 20) {
    std::memcpy(&locatorSignature, archive.data() + endOffset - 20, sizeof(locatorSignature));
  }
  if (locatorSignature == kZip64LocatorSignature || end.centralDirectorySize == kZip64Marker32 ||
      end.centralDirectoryOffset == kZip64Marker32) {
    return "archive: size: the archive has ZIP64 records, which are not supported";
  }
  if (end.diskNumber != 0 || end.centralDirectoryDisk != 0) {
    return "archive: volumes: the end record names disks " + std::to_string(end.diskNumber) +
           " and " + std::to_string(end.centralDirectoryDisk) + "; one volume has both 0";
  }
  if (end.entriesOnDisk != end.entriesTotal) {
    return "archive: volumes: " + std::to_string(end.entriesOnDisk) + " entries on this disk but " +
           std::to_string(end.entriesTotal) + " in total";
  }
  const std::uint64_t centralOffset = end.centralDirectoryOffset;
  if (centralOffset + end.centralDirectorySize != endOffset) {
    return "archive: central directory: " + std::to_string(end.centralDirectorySize) +
           " bytes at offset " + std::to_string(centralOffset) +
           " do not end where the end record begins (offset " + std::to_string(endOffset) + ")";
  }

  std::vector<CentralEntry> entries;
  std::uint64_t position = centralOffset;
  for (std::size_t index = 0; index < end.entriesTotal; ++index) {
    CentralEntry entry;
    if (!ReadRecord(archive, position, entry.header) ||
        position + sizeof(entry.header) > endOffset ||
        entry.header.signature != kCentralHeaderSignature) {
      return "entry " + std::to_string(index + 1) +
             ": central directory: no central file header at offset " + std::to_string(position);
    }
    const std::uint64_t nameOffset = position + sizeof(entry.header);
    const std::uint64_t next = nameOffset + entry.header.nameLength + entry.header.extraLength +
                               entry.header.commentLength;
    if (next > endOffset) {
      return "entry " + std::to_string(index + 1) +
             ": central directory: the entry runs into the end record";
    }
    ReadBytes(archive, nameOffset, entry.header.nameLength, entry.name);
    ReadBytes(archive, nameOffset + entry.header.nameLength, entry.header.extraLength, entry.extra);
    entries.push_back(entry);
    position = next;
  }
  if (position != endOffset) {
    return "archive: central directory: " + std::to_string(endOffset - position) +
           " bytes after its " + std::to_string(entries.size()) + " entries";
  }

  bool mainProgramFound = false;
  for (std::size_t index = 0; index < entries.size(); ++index) {
    const std::string entryFault = FindEntryFault(archive, entries[index], index, centralOffset);
    if (!entryFault.empty()) {
      return entryFault;
    }
    const CentralFileHeader& header = entries[index].header;
    mainProgramFound =
        mainProgramFound || (entries[index].name == kMainProgramName &&
                             (header.externalAttributes & kDosDirectoryAttribute) == 0);
  }
  if (!mainProgramFound) {
    return "archive: top folder: no file entry \"Norvane/Norvane.exe\", the program the "
           "shortcut targets";
  }
  return {};
}

std::string FindArchiveFileFault(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    return "archive: cannot be read";
  }
  file.seekg(0, std::ios::end);
  const std::streamoff size = file.tellg();
  if (size < 0) {
    return "archive: cannot be read";
  }
  if (static_cast<std::uint64_t>(size) >= kSizeLimit) {
    return "archive: size: " + std::to_string(size) + " bytes, not under 4 GiB";
  }
  file.seekg(0, std::ios::beg);
  ArchiveData archive(static_cast<std::size_t>(size));
  if (!file.read(reinterpret_cast<char*>(archive.data()), size)) {
    return "archive: cannot be read";
  }
  return FindArchiveFault(archive);
}
