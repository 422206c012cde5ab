#include "tools/host/ProductArchiveWriter.h"

#include <zip.h>
#include <zlib.h>

#include <cstdio>
#include <fstream>

#include "tools/host/ZipCatalog.h"

namespace {

// The one time of every entry: 2026-03-16 09:30:00 China Standard Time
// (UTC+8) as the MS-DOS local date and time, and 01:30:00 UTC as the NTFS
// time (100-ns units since 1601-01-01 UTC).
constexpr std::uint32_t kYear = 2026, kMonth = 3, kDay = 16, kHour = 9, kMinute = 30;
constexpr std::int64_t kUtcOffsetHours = 8;

constexpr std::int64_t DaysFromCivil(std::int64_t year, std::int64_t month, std::int64_t day) {
  year -= month <= 2 ? 1 : 0;
  const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
  const std::int64_t yearOfEra = year - era * 400;
  const std::int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  return era * 146097 + dayOfEra - 719468;  // days since 1970-01-01
}

constexpr std::uint32_t kDosDateTime =
    ((kYear - 1980) << 25) | (kMonth << 21) | (kDay << 16) | (kHour << 11) | (kMinute << 5);
constexpr std::int64_t kUnixSeconds =
    DaysFromCivil(kYear, kMonth, kDay) * 86400 + (kHour - kUtcOffsetHours) * 3600 + kMinute * 60;
constexpr std::uint64_t kNtfsTime =
    static_cast<std::uint64_t>(kUnixSeconds + 11644473600ll) * 10000000ull;
static_assert(kNtfsTime == 134180982000000000ull, "2026-03-16 01:30:00 UTC");

constexpr std::uint16_t kVersionMadeBy = 0x001F;
constexpr std::uint16_t kDirectoryVersionNeeded = 10;
constexpr int kDeflateLevel = 6;  // levels 1, 2, 8 and 9 would set flag bits 1 and 2

template <typename Value>
void AppendValue(std::string& bytes, Value value) {
  bytes.append(reinterpret_cast<const char*>(&value), sizeof(value));
}

// Info-ZIP Unicode Path: version 1, the CRC-32 of the header's name, the
// name in UTF-8.
std::string UnicodePathBlock(const ProductEntry& entry) {
  std::string data;
  AppendValue<std::uint8_t>(data, 1);
  AppendValue<std::uint32_t>(data, static_cast<std::uint32_t>(crc32(
                                       0, reinterpret_cast<const Bytef*>(entry.gbkName.data()),
                                       static_cast<uInt>(entry.gbkName.size()))));
  data += entry.utf8Name;
  return data;
}

// NTFS: 4 reserved bytes, then attribute 1 (24 bytes): the times of last
// change, last access and creation.
std::string NtfsTimeBlock() {
  std::string data;
  AppendValue<std::uint32_t>(data, 0);
  AppendValue<std::uint16_t>(data, 1);
  AppendValue<std::uint16_t>(data, 24);
  for (int i = 0; i < 3; ++i) {
    AppendValue<std::uint64_t>(data, kNtfsTime);
  }
  return data;
}

bool AddEntry(zipFile zip, const ProductEntry& entry) {
  zip_fileinfo info{};
  info.dosDate = kDosDateTime;
  info.external_fa = entry.directory ? kDosDirectoryAttribute : kDosArchiveAttribute;
  std::string localExtra;
  AppendExtraBlock(localExtra, kUnicodePathExtraId, UnicodePathBlock(entry));
  std::string centralExtra;
  AppendExtraBlock(centralExtra, kNtfsExtraId, NtfsTimeBlock());
  AppendExtraBlock(centralExtra, kUnicodePathExtraId, UnicodePathBlock(entry));
  const int method = entry.directory ? 0 : Z_DEFLATED;
  const int level = entry.directory ? 0 : kDeflateLevel;
  if (zipOpenNewFileInZip4_64(zip, entry.gbkName.c_str(), &info, localExtra.data(),
                              static_cast<uInt>(localExtra.size()), centralExtra.data(),
                              static_cast<uInt>(centralExtra.size()), nullptr, method, level, 0,
                              -MAX_WBITS, DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY, nullptr, 0,
                              kVersionMadeBy, 0, 0) != ZIP_OK) {
    return false;
  }
  const bool written = entry.content.empty() ||
                       zipWriteInFileInZip(zip, entry.content.data(),
                                           static_cast<unsigned>(entry.content.size())) == ZIP_OK;
  return zipCloseFileInZip(zip) == ZIP_OK && written;
}

// minizip writes version needed 20 for every entry; a directory needs 10.
bool PatchDirectoryVersions(ArchiveData& archive) {
  ArchiveCatalog catalog;
  if (!ReadArchiveCatalog(archive, catalog)) {
    return false;
  }
  for (CatalogEntry& entry : catalog.entries) {
    if (entry.name.empty() || entry.name.back() != '/') {
      continue;
    }
    entry.central.versionNeeded = kDirectoryVersionNeeded;
    entry.local.versionNeeded = kDirectoryVersionNeeded;
    WriteRecord(archive, entry.centralRecordOffset, entry.central);
    WriteRecord(archive, entry.central.localHeaderOffset, entry.local);
  }
  return true;
}

}  // namespace

bool WriteProductArchive(const std::vector<ProductEntry>& entries, const std::string& path,
                         std::string& error) {
  const std::string partial = path + ".partial";
  zipFile zip = zipOpen64(partial.c_str(), APPEND_STATUS_CREATE);
  if (zip == nullptr) {
    error = "cannot create " + partial;
    return false;
  }
  for (const ProductEntry& entry : entries) {
    if (!AddEntry(zip, entry)) {
      zipClose(zip, nullptr);
      std::remove(partial.c_str());
      error = "cannot add the entry " + entry.utf8Name;
      return false;
    }
  }
  if (zipClose(zip, nullptr) != ZIP_OK) {
    std::remove(partial.c_str());
    error = "cannot finish " + partial;
    return false;
  }
  ArchiveData archive;
  if (!ReadArchiveFile(partial, archive) || !PatchDirectoryVersions(archive)) {
    std::remove(partial.c_str());
    error = "cannot read back " + partial;
    return false;
  }
  {
    std::ofstream file(partial, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(archive.data()),
               static_cast<std::streamsize>(archive.size()));
    if (!file.flush()) {
      file.close();
      std::remove(partial.c_str());
      error = "cannot write " + partial;
      return false;
    }
  }
  if (std::rename(partial.c_str(), path.c_str()) != 0) {
    std::remove(partial.c_str());
    error = "cannot rename " + partial + " to " + path;
    return false;
  }
  return true;
}
