#pragma once
// The entries of a well-formed single-volume archive, central and local
// records side by side, for the tools that patch or describe an archive the
// checker already accepts (or that they wrote themselves).

#include <string>
#include <vector>

#include "tools/host/ZipFormat.h"

struct CatalogEntry {
  std::uint64_t centralRecordOffset;  // offset of the central file header
  CentralFileHeader central;
  std::string name;  // the central name, GBK bytes
  std::string centralExtra;
  LocalFileHeader local;
  std::string localName;
  std::string localExtra;
  std::uint64_t dataOffset;  // offset of the entry's data
};

struct ArchiveCatalog {
  std::uint64_t endRecordOffset;
  EndOfCentralDirectory end;
  std::vector<CatalogEntry> entries;  // in central directory order
};

// False when the records cannot be followed: no end record in the last
// 64 KiB, or a record that does not fit or has the wrong signature.
bool ReadArchiveCatalog(const ArchiveData& archive, ArchiveCatalog& catalog);

// Reads the whole file; false when it cannot be read.
bool ReadArchiveFile(const std::string& path, ArchiveData& archive);
