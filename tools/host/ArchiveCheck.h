#pragma once
// The build's check of a product archive: the properties the installer
// relies on when it writes the archive out and unpacks it on Windows.

#include <cstdint>
#include <string>

#include "tools/host/ArchiveData.h"

// The largest product archive the build embeds: 1.75 GiB. The archive is
// part of the installer's 32-bit image (base 0x00400000), which Windows maps
// whole, in one piece, into the 2 GiB user address space of a process
// without /LARGEADDRESSAWARE. The rest of that space must still hold the
// system's own libraries, which Windows and Wine place in its upper part
// (Wine from 0x7B000000), the heap and the stacks, and the shell and COM
// libraries the installer loads for the folder picker and the shortcut.
// Under Wine 8 an archive of 2,000,000,000 bytes still loads and installs,
// one of 2,100,000,000 does not (the process is refused at its start, "not
// enough memory"); this limit leaves about 250 MiB at the top of the
// address space.
inline constexpr std::uint64_t kLargestProductArchive = 0x70000000ull;  // 1,879,048,192 bytes

// True when the installer makes a directory of the entry: its external
// attributes carry the MS-DOS directory bit (0x10) or the Unix directory type
// (0x40000000), as the reader maps them, or its name ends in a separator.
bool IsDirectoryEntry(std::uint32_t externalAttributes, const std::string& name);

// Empty when `archive` keeps every rule; otherwise one line naming the entry
// ("entry 3 \"Norvane/...\"", or "archive" for the archive as a whole) and the
// rule it breaks, for the first fault found. The rules: it starts with the
// first entry's local header, with a name of 1 to 32,767 bytes; it ends in
// the 22-byte end record with comment length 0, and no other end-record
// signature starts inside that record; one volume; at most
// kLargestProductArchive bytes and no ZIP64;
// every central entry matched by its local header; no encryption; methods
// stored or deflate; every name kept to the rules of FindNameFault (bit 11
// passed on); a directory entry lists no data; every file's data unpacks to
// its listed size and CRC-32 (FindEntryDataFault); no two entries name one
// path (EntryNameKey) unless both are directories, and no file stands where
// another entry needs a folder; a file entry "Norvane/Norvane.exe".
std::string FindArchiveFault(const ArchiveData& archive);

// Reads the file and checks it; a file that cannot be read is a fault too.
std::string FindArchiveFileFault(const std::string& path);
