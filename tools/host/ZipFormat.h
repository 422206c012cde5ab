#pragma once
// The fixed-layout ZIP records that the build-time tools write, read and
// patch, as PKWARE's application note lays them out: little-endian, packed,
// each followed by its variable parts (name, extra field, comment). The host
// is little-endian, so a record is copied straight out of the archive bytes.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "tools/host/ArchiveData.h"

static_assert(std::endian::native == std::endian::little, "ZIP records are little-endian");

constexpr std::uint32_t kLocalHeaderSignature = 0x04034B50;    // "PK\3\4"
constexpr std::uint32_t kCentralHeaderSignature = 0x02014B50;  // "PK\1\2"
constexpr std::uint32_t kEndRecordSignature = 0x06054B50;      // "PK\5\6"
constexpr std::uint32_t kZip64LocatorSignature = 0x07064B50;   // "PK\6\7"

constexpr std::uint16_t kNtfsExtraId = 0x000A;         // NTFS times
constexpr std::uint16_t kUnicodePathExtraId = 0x7075;  // Info-ZIP Unicode Path
constexpr std::uint16_t kZip64ExtraId = 0x0001;        // ZIP64 sizes and offsets

constexpr std::uint16_t kFlagEncrypted = 0x0001;  // traditional encryption
constexpr std::uint16_t kFlagStrongEncryption = 0x0040;
constexpr std::uint16_t kFlagDataDescriptor = 0x0008;
constexpr std::uint16_t kFlagUtf8Names = 0x0800;  // name and comment marked UTF-8

constexpr std::uint16_t kMethodStored = 0;
constexpr std::uint16_t kMethodDeflate = 8;

constexpr std::uint32_t kDosDirectoryAttribute = 0x10;
constexpr std::uint32_t kDosArchiveAttribute = 0x20;
// The directory type of a Unix mode kept in the upper half of the external
// attributes (S_IFDIR << 16).
constexpr std::uint32_t kUnixDirectoryAttribute = 0x40000000;

#pragma pack(push, 1)

struct LocalFileHeader {
  std::uint32_t signature;         // kLocalHeaderSignature
  std::uint16_t versionNeeded;     // version needed to extract
  std::uint16_t flags;             // general-purpose bit flags
  std::uint16_t method;            // compression method
  std::uint16_t dosTime;           // MS-DOS time of last change
  std::uint16_t dosDate;           // MS-DOS date of last change
  std::uint32_t crc32;             // CRC-32 of the unpacked data
  std::uint32_t compressedSize;    // bytes of data behind this header
  std::uint32_t uncompressedSize;  // bytes once unpacked
  std::uint16_t nameLength;        // bytes of name behind the record
  std::uint16_t extraLength;       // bytes of extra field behind the name
};
static_assert(sizeof(LocalFileHeader) == 30);
static_assert(offsetof(LocalFileHeader, versionNeeded) == 4);
static_assert(offsetof(LocalFileHeader, flags) == 6);
static_assert(offsetof(LocalFileHeader, method) == 8);
static_assert(offsetof(LocalFileHeader, crc32) == 14);
static_assert(offsetof(LocalFileHeader, nameLength) == 26);
static_assert(offsetof(LocalFileHeader, extraLength) == 28);

struct CentralFileHeader {
  std::uint32_t signature;           // kCentralHeaderSignature
  std::uint16_t versionMadeBy;       // host system (high byte), format version
  std::uint16_t versionNeeded;       // version needed to extract
  std::uint16_t flags;               // general-purpose bit flags
  std::uint16_t method;              // compression method
  std::uint16_t dosTime;             // MS-DOS time of last change
  std::uint16_t dosDate;             // MS-DOS date of last change
  std::uint32_t crc32;               // CRC-32 of the unpacked data
  std::uint32_t compressedSize;      // bytes of data behind the local header
  std::uint32_t uncompressedSize;    // bytes once unpacked
  std::uint16_t nameLength;          // bytes of name behind the record
  std::uint16_t extraLength;         // bytes of extra field behind the name
  std::uint16_t commentLength;       // bytes of comment behind the extra field
  std::uint16_t diskNumberStart;     // volume that holds the local header
  std::uint16_t internalAttributes;  // bit 0: text data
  std::uint32_t externalAttributes;  // MS-DOS attributes in the low byte
  std::uint32_t localHeaderOffset;   // offset of the local header
};
static_assert(sizeof(CentralFileHeader) == 46);
static_assert(offsetof(CentralFileHeader, versionNeeded) == 6);
static_assert(offsetof(CentralFileHeader, method) == 10);
static_assert(offsetof(CentralFileHeader, crc32) == 16);
static_assert(offsetof(CentralFileHeader, nameLength) == 28);
static_assert(offsetof(CentralFileHeader, diskNumberStart) == 34);
static_assert(offsetof(CentralFileHeader, externalAttributes) == 38);
static_assert(offsetof(CentralFileHeader, localHeaderOffset) == 42);

struct EndOfCentralDirectory {
  std::uint32_t signature;               // kEndRecordSignature
  std::uint16_t diskNumber;              // number of this volume
  std::uint16_t centralDirectoryDisk;    // volume where the central directory starts
  std::uint16_t entriesOnDisk;           // central entries on this volume
  std::uint16_t entriesTotal;            // central entries in all
  std::uint32_t centralDirectorySize;    // bytes of the central directory
  std::uint32_t centralDirectoryOffset;  // offset of its first entry
  std::uint16_t commentLength;           // bytes of archive comment behind the record
};
static_assert(sizeof(EndOfCentralDirectory) == 22);
static_assert(offsetof(EndOfCentralDirectory, entriesOnDisk) == 8);
static_assert(offsetof(EndOfCentralDirectory, centralDirectorySize) == 12);
static_assert(offsetof(EndOfCentralDirectory, commentLength) == 20);

struct ExtraFieldHeader {
  std::uint16_t headerId;  // kind of block
  std::uint16_t dataSize;  // bytes of data behind this header
};
static_assert(sizeof(ExtraFieldHeader) == 4);

#pragma pack(pop)

// Copies the record at `offset` out of `data`; false when it does not fit.
template <typename Record>
bool ReadRecord(const ArchiveData& data, std::uint64_t offset, Record& record) {
  if (offset > data.size() || data.size() - offset < sizeof(Record)) {
    return false;
  }
  std::memcpy(&record, data.data() + offset, sizeof(Record));
  return true;
}

template <typename Record>
void WriteRecord(ArchiveData& data, std::uint64_t offset, const Record& record) {
  std::memcpy(data.data() + offset, &record, sizeof(Record));
}

// The `length` bytes at `offset` as a string; false when they do not fit.
inline bool ReadBytes(const ArchiveData& data, std::uint64_t offset, std::uint64_t length,
                      std::string& bytes) {
  if (offset > data.size() || data.size() - offset < length) {
    return false;
  }
  bytes.assign(reinterpret_cast<const char*>(data.data() + offset), length);
  return true;
}

// One block of an extra field.
struct ExtraBlock {
  std::uint16_t headerId;
  std::string data;
};

// Splits an extra field into its blocks; false when a block overruns it.
bool SplitExtraField(const std::string& extra, std::vector<ExtraBlock>& blocks);

// Appends one block (header and data) to an extra field.
void AppendExtraBlock(std::string& extra, std::uint16_t headerId, const std::string& data);
