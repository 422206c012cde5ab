#pragma once
// The figures a build prints for its product archive.

#include <cstdint>
#include <string>

struct ArchiveFigures {
  std::uint64_t archiveSize;     // bytes of the archive file
  std::uint32_t entryCount;      // central directory entries
  std::uint32_t directoryCount;  // entries that are directories
  std::uint64_t unpackedSize;    // sum of the entries' unpacked sizes
};

// False when the file cannot be read or its records cannot be followed.
bool ReadArchiveFigures(const std::string& path, ArchiveFigures& figures);
