#pragma once
// When a reinstallation takes a file on disk as already right, so that it is
// neither moved aside nor written: the file an earlier installation wrote
// there (its record says what it wrote: the size, the last-write time the
// file had once written, the entry's CRC-32) is the one the archive's entry
// would write (the same CRC-32 and size), and the folder's listing shows it
// untouched since (the recorded size and last-write time, a plain writable
// file: no folder, no link, not read-only, which the installation never
// leaves). A file the record knows without a time and a CRC-32 (an earlier
// form of the record) is never taken so: it is written as before.
//
// The time is compared to the 100 ns: a file system that keeps coarser
// times (FAT's two seconds) shows another one than the installation set,
// so its files are rewritten, never wrongly kept.

#include <cstdint>
#include <string>
#include <unordered_map>

#include "win/FolderListing.h"

// What an earlier installation's record says of a file it wrote.
struct InstalledFile {
  std::uint64_t size;           // bytes
  std::uint64_t lastWriteTime;  // FILETIME as one number, as the folder's listing gave it
  std::uint32_t crc32;          // the CRC-32 of the archive entry it was written from
  bool stamped;                 // false: only the path and size are known (no time, no CRC-32)
};

// The files of the earlier installation, by the PathKey (text/PathCompare.h)
// of their absolute GBK paths.
using InstalledFiles = std::unordered_map<std::wstring, InstalledFile>;

// What the archive's entry would write.
struct EntryContent {
  std::uint64_t size;  // uncompressed bytes
  std::uint32_t crc32;
};

bool AlreadyRight(const InstalledFile& recorded, const EntryContent& entry,
                  const FolderChild& listed);
