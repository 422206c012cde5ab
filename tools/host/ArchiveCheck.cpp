/*
 * Checks a product archive and returns the first broken rule as one line of text, or an empty
 * string. FindArchiveFileFault loads the file and hands it to FindArchiveFault, which settles the
 * frame first: the opening local header, the end record, then the place and records of the central
 * directory. Each entry then goes through FindEntryFault, which compares its two headers and
 * unpacks file data, and through FindTreeFault, which compares its path with those before it, kept
 * in one TreeSoFar. Later steps use offsets and sizes that earlier ones have bounded, so the
 * checks cannot be reordered freely.
 */
#include "tools/host/ArchiveCheck.h"

#include <cstdio>
#include <fstream>
#include <map>

#include "tools/host/EntryData.h"
#include "tools/host/GbkText.h"
#include "tools/host/NameRules.h"

namespace {

// In the ZIP format a field with all its bits set says that the real value is in a ZIP64 record,
// so such a field must not be used as a size or an offset.
constexpr std::uint32_t kZip64Marker32 = 0xFFFFFFFF;
constexpr std::uint16_t kZip64Marker16 = 0xFFFF;
constexpr std::uint16_t kMaximumFirstNameLength = 32767;
// Compared byte for byte with the stored name, so case and the forward slash count:
// "norvane/Norvane.exe" is no match.
const char kMainProgramName[] = "Norvane/Norvane.exe";

std::string Hex(std::uint32_t value) {
  char text[16];
  std::snprintf(text, sizeof(text), "0x%08X", value);
  return text;
}

// "archive: size: ..." for an archive larger than the installer can carry;
// empty otherwise.
std::string SizeFault(std::uint64_t size) {
  if (size <= kLargestProductArchive) {
    return {};
  }
  return "archive: size: " + std::to_string(size) + " bytes, more than the " +
         std::to_string(kLargestProductArchive) +
         " bytes (1.75 GiB) that a 32-bit Windows process can load inside the installer's image";
}

// Indexes count from 0 in the code and from 1 in the messages: index 2 is reported as "entry 3".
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

// Any offset may be asked for: one with fewer than four bytes after it gives false. The bytes are
// copied out because the offset need not be aligned for a 32-bit read.
bool IsEndSignatureAt(const ArchiveData& archive, std::uint64_t offset) {
  std::uint32_t signature = 0;
  if (offset + sizeof(signature) > archive.size()) {
    return false;
  }
  std::memcpy(&signature, archive.data() + offset, sizeof(signature));
  return signature == kEndRecordSignature;
}

// The end record's offset: the product's archive ends in its 22-byte end
// record with comment length 0. The installer's reader takes the last
// end-record signature in the file for the end record, so no other signature
// may start inside it either. `fault` tells why there is no such record.
bool FindEndRecord(const ArchiveData& archive, std::uint64_t& endOffset, std::string& fault) {
  // Needs at least 22 bytes, or the subtraction below would wrap around; FindArchiveFault turns
  // smaller archives away before it calls this.
  const std::uint64_t size = archive.size();
  const std::uint64_t last = size - sizeof(EndOfCentralDirectory);
  // Tries each start after the expected record's own. In an archive of 1,000 bytes the record
  // belongs at 978, and the loop tests 996 down to 979; 996 is the last offset with room for four
  // bytes.
  for (std::uint64_t offset = size - 4; offset > last; --offset) {
    if (IsEndSignatureAt(archive, offset)) {
      fault = "archive: end: an end-record signature at offset " + std::to_string(offset) +
              " inside the last 22 bytes; the installer would take it for the end record";
      return false;
    }
  }
  EndOfCentralDirectory end{};
  ReadRecord(archive, last, end);
  if (end.signature == kEndRecordSignature) {
    if (end.commentLength == 0) {
      endOffset = last;
      return true;
    }
    fault = "archive: end: the end record declares a comment of " +
            std::to_string(end.commentLength) + " bytes; its comment length must be 0";
    return false;
  }
  // From here on the result is false, and the search only finds out which fault to report. A
  // comment length has 16 bits, so a record with a comment starts at most 65,535 bytes before
  // `last`.
  const std::uint64_t first = last > 0xFFFF ? last - 0xFFFF : 0;
  // The decrement follows the comparison, so the offsets tested run from last - 1 down to `first`
  // itself, and a `first` of 0 does not make the loop run on.
  for (std::uint64_t offset = last; offset-- > first;) {
    if (!IsEndSignatureAt(archive, offset)) {
      continue;
    }
    ReadRecord(archive, offset, end);
    // With 1,000 bytes and a signature at 970, 1000 - 970 - 22 leaves 8 bytes. A declared comment
    // length of 8 makes them a comment; any other length makes them stray bytes.
    const std::uint64_t following = size - offset - sizeof(end);
    fault = end.commentLength == following
                ? "archive: end: the end record has a comment of " + std::to_string(following) +
                      " bytes; the archive must end in the 22-byte end record with comment "
                      "length 0"
                : "archive: end: " + std::to_string(following) +
                      " bytes follow the end record; nothing may come after it";
    return false;
  }
  fault = "archive: end: no end-of-central-directory record";
  return false;
}

struct CentralEntry {
  CentralFileHeader header;
  std::string name;
  std::string extra;
};

// Goes from the central header's own fields to the local header and last to the data, so that
// unpacking, the costly step, is reached only by an entry whose headers agree. `centralOffset` is
// the upper bound for everything the entry owns: its local header, name, extra field and data must
// all end at or before it.
std::string FindEntryFault(const ArchiveData& archive, const CentralEntry& entry, std::size_t index,
                           std::uint64_t centralOffset) {
  const CentralFileHeader& central = entry.header;
  const std::string label = EntryLabel(index, entry.name);
  std::vector<ExtraBlock> centralBlocks;
  if (!SplitExtraField(entry.extra, centralBlocks)) {
    return label + ": central directory: the extra field is malformed";
  }
  // Tested before any size or offset is used, since a marker value here would otherwise be read as
  // a real one.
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
  const std::string nameFault = FindNameFault(entry.name, (central.flags & kFlagUtf8Names) != 0);
  if (!nameFault.empty()) {
    return label + ": " + nameFault;
  }
  // FindArchiveFault has checked the header at offset 0; this ties that header to the first
  // central entry.
  if (index == 0 && central.localHeaderOffset != 0) {
    return label + ": start: the first entry's local header is at offset " +
           std::to_string(central.localHeaderOffset) + ", not at the start of the archive";
  }
  LocalFileHeader local;
  // The operands run in this order because the signature means something only once the header has
  // been read. A header that starts before the central directory but reaches into it is refused as
  // well.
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
  // The local header has its own name and extra lengths, and the data follows them: at offset 0, a
  // 30-byte header, a 19-byte name and no extra field put the data at 49. The sums are 64-bit, so
  // 32-bit sizes cannot wrap them.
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
  // With the data descriptor flag the writer may put the CRC-32 and sizes after the data and leave
  // the local fields zero, so they are compared only without it. The data check uses the central
  // values in both cases.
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
  // A directory is finished here, without the data check, since nothing is written for it.
  if (IsDirectoryEntry(central.externalAttributes, entry.name)) {
    if (central.uncompressedSize != 0) {
      return label + ": directories: a directory entry (attributes " +
             Hex(central.externalAttributes) + ") lists " +
             std::to_string(central.uncompressedSize) +
             " bytes of data, which the installer would not write";
    }
    return {};
  }
  const std::string dataFault = FindEntryDataFault(archive, dataOffset, central);
  if (!dataFault.empty()) {
    return label + ": " + dataFault;
  }
  return {};
}

// What the entries before have made of the tree: the key of every entry
// (EntryNameKey) with its index, and the folders their paths pass through.
struct TreeSoFar {
  // Keeps the first index for a key; a key can come up again only when both entries are
  // directories.
  std::map<std::string, std::size_t> entries;
  std::map<std::string, std::size_t> folders;  // folder key -> index of the first entry below it
};

// The fault of an entry whose path clashes with an earlier entry's: the
// same path twice (unless both are directories), a file where an earlier
// entry has a folder, or a folder where an earlier entry has a file. Either
// the second entry replaces the first's file or it cannot be created.
std::string FindTreeFault(const std::vector<CentralEntry>& entries, std::size_t index,
                          TreeSoFar& tree) {
  // Must be called once for each entry, in index order, because each call compares with what
  // earlier calls have stored in `tree`. After a fault the tree may hold only part of the entry's
  // folders, which does no harm as the caller stops there.
  const CentralEntry& entry = entries[index];
  const bool directory = IsDirectoryEntry(entry.header.externalAttributes, entry.name);
  const std::string key = EntryNameKey(entry.name);
  const std::string label = EntryLabel(index, entry.name) + ": tree: ";
  const auto isDirectoryAt = [&](std::size_t other) {
    return IsDirectoryEntry(entries[other].header.externalAttributes, entries[other].name);
  };
  const auto same = tree.entries.find(key);
  if (same != tree.entries.end() && !(directory && isDirectoryAt(same->second))) {
    return label + "the path is also that of " +
           EntryLabel(same->second, entries[same->second].name);
  }
  // Catches the file that comes after the folder: "a/b" has recorded "a" as a folder, and now a
  // file "a" turns up. A directory entry "a" would fit, so it is not tested.
  if (!directory) {
    const auto below = tree.folders.find(key);
    if (below != tree.folders.end()) {
      return label + "a file where " + EntryLabel(below->second, entries[below->second].name) +
             " needs a folder";
    }
  }
  // Visits each folder above the entry, outermost first: the key "a/b/c.txt" gives "a", then
  // "a/b". This catches the opposite order, where "a" came earlier as a file.
  for (std::size_t slash = key.find('/'); slash != std::string::npos;
       slash = key.find('/', slash + 1)) {
    const auto parent = tree.entries.find(key.substr(0, slash));
    if (parent != tree.entries.end() && !isDirectoryAt(parent->second)) {
      return label + "its folder is the file of " +
             EntryLabel(parent->second, entries[parent->second].name);
    }
    // An existing key keeps its index, so a later message names the first entry that needed the
    // folder.
    tree.folders.emplace(key.substr(0, slash), index);
  }
  tree.entries.emplace(key, index);
  return {};
}

}  // namespace

// One sign is enough: "data/" with attributes 0 is a directory, and so is "data" with 0x10. A Unix
// regular file such as 0x81A40000 has neither bit.
bool IsDirectoryEntry(std::uint32_t externalAttributes, const std::string& name) {
  return (externalAttributes & (kDosDirectoryAttribute | kUnixDirectoryAttribute)) != 0 ||
         EndsWithSeparator(name);
}

std::string FindArchiveFault(const ArchiveData& archive) {
  if (std::string fault = SizeFault(archive.size()); !fault.empty()) {
    return fault;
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
  // FindEndRecord counts back from the end of the archive and relies on this minimum.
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
  // A ZIP64 locator is 20 bytes long and stands directly before the end record. The zero start
  // value matches no signature when there is no room for one.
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
  // The directory must touch the end record: offset 4,000 and size 1,000 fit only an end record at
  // 5,000. Bytes put before the archive or between the two would break this sum.
  if (centralOffset + end.centralDirectorySize != endOffset) {
    return "archive: central directory: " + std::to_string(end.centralDirectorySize) +
           " bytes at offset " + std::to_string(centralOffset) +
           " do not end where the end record begins (offset " + std::to_string(endOffset) + ")";
  }

  // All records are read before any entry is examined, so a broken directory is reported before
  // any data is unpacked, and FindTreeFault can name earlier entries by index.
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
    // Central records vary in length: 46 bytes of header and a 19-byte name, with no extra field
    // or comment, take a record at 4,000 to 4,065.
    const std::uint64_t next = nameOffset + entry.header.nameLength + entry.header.extraLength +
                               entry.header.commentLength;
    if (next > endOffset) {
      return "entry " + std::to_string(index + 1) +
             ": central directory: the entry runs into the end record";
    }
    // The test above has shown that both ranges lie before the end record, so the results need no
    // check.
    ReadBytes(archive, nameOffset, entry.header.nameLength, entry.name);
    ReadBytes(archive, nameOffset + entry.header.nameLength, entry.header.extraLength, entry.extra);
    entries.push_back(entry);
    position = next;
  }
  // No record was let past endOffset, so the difference cannot wrap; what is left over is bytes
  // that the entry count does not cover.
  if (position != endOffset) {
    return "archive: central directory: " + std::to_string(endOffset - position) +
           " bytes after its " + std::to_string(entries.size()) + " entries";
  }

  bool mainProgramFound = false;
  TreeSoFar tree;
  for (std::size_t index = 0; index < entries.size(); ++index) {
    std::string entryFault = FindEntryFault(archive, entries[index], index, centralOffset);
    // The tree check runs only on an entry without faults of its own, so only names that passed
    // FindNameFault get into the tree.
    if (entryFault.empty()) {
      entryFault = FindTreeFault(entries, index, tree);
    }
    if (!entryFault.empty()) {
      return entryFault;
    }
    mainProgramFound =
        mainProgramFound ||
        (entries[index].name == kMainProgramName &&
         !IsDirectoryEntry(entries[index].header.externalAttributes, entries[index].name));
  }
  // An archive with no entries ends here too, as the loop never sets the flag.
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
  // tellg gives -1 when the stream has failed, which the next test turns into a fault before the
  // value is used as a size.
  const std::streamoff size = file.tellg();
  if (size < 0) {
    return "archive: cannot be read";
  }
  // Checked before the file is read into memory.
  if (std::string fault = SizeFault(static_cast<std::uint64_t>(size)); !fault.empty()) {
    return fault;
  }
  file.seekg(0, std::ios::beg);
  // The size is at most kLargestProductArchive by now, so the conversion loses nothing even where
  // size_t has 32 bits.
  ArchiveData archive(static_cast<std::size_t>(size));
  // A file that yields fewer bytes than its measured size fails the read and is reported, not
  // checked in part.
  if (!file.read(reinterpret_cast<char*>(archive.data()), size)) {
    return "archive: cannot be read";
  }
  return FindArchiveFault(archive);
}
