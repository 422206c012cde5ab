#pragma once
// The build's check of a product archive: the properties the installer
// relies on when it writes the archive out and unpacks it on Windows.

#include <cstdint>
#include <string>

#include "tools/host/ArchiveData.h"

// True when the installer makes a directory of the entry: its external
// attributes carry the MS-DOS directory bit (0x10) or the Unix directory type
// (0x40000000), as the reader maps them, or its name ends in a separator.
bool IsDirectoryEntry(std::uint32_t externalAttributes, const std::string& name);

// Empty when `archive` keeps every rule; otherwise one line naming the entry
// ("entry 3 \"Norvane/...\"", or "archive" for the archive as a whole) and the
// rule it breaks, for the first fault found. The rules: it starts with the
// first entry's local header, with a name of 1 to 32,767 bytes; it ends in
// the 22-byte end record with comment length 0, and no other end-record
// signature starts inside that record; one volume; under 4 GiB and no ZIP64;
// every central entry matched by its local header; no encryption; methods
// stored or deflate; every name kept to the rules of FindNameFault (bit 11
// passed on); a directory entry lists no data; every file's data unpacks to
// its listed size and CRC-32 (FindEntryDataFault); no two entries name one
// path (PathKey) unless both are directories, and no file stands where
// another entry needs a folder; a file entry "Norvane/Norvane.exe".
std::string FindArchiveFault(const ArchiveData& archive);

// Reads the file and checks it; a file that cannot be read is a fault too.
std::string FindArchiveFileFault(const std::string& path);
