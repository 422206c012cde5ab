#pragma once
// An archive file opened by path, read through minizip: entry information
// by index, the entry count, and one entry's data written to a file.

#include <windows.h>

#include <cstddef>
#include <cstdint>

#include "text/ByteBlock.h"

// One entry's information, fields in this order.
struct ArchiveEntryInfo {
  std::int32_t entryIndex;         // position in the central directory, from 0
  char entryName[260];             // the name as stored, "/" kept, zero-terminated
  std::uint32_t attributes;        // Windows FILE_ATTRIBUTE_* mask from the external attributes
  FILETIME lastAccessTime;         // UTC
  FILETIME creationTime;           // UTC
  FILETIME lastWriteTime;          // UTC
  std::uint32_t compressedSize;    // from the central directory
  std::uint32_t uncompressedSize;  // from the central directory
};

class ZipReader {
 public:
  ZipReader() = default;
  ~ZipReader();
  ZipReader(const ZipReader&) = delete;
  ZipReader& operator=(const ZipReader&) = delete;

  // Opens the archive (GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING) and
  // finds its central directory; false when either fails.
  bool Open(const AnsiText& archivePath);
  // False for an index outside the central directory and for an entry whose
  // local header, method or extra field cannot be read.
  bool GetEntryInfo(std::int32_t index, ArchiveEntryInfo& info);
  // The first index whose information cannot be read; -1 on an error.
  std::int32_t CountEntries();
  // The number of entries the central directory declares; -1 when closed.
  std::int32_t DirectoryEntryCount() const;
  // Writes entry `index` to targetPath, creating missing directories.
  bool ExtractEntry(std::int32_t index, const AnsiText& targetPath);
  // Closes an open entry and the archive; harmless when closed.
  void Close();

 private:
  struct State;
  State* state = nullptr;
};

// Every backslash-ended prefix of path (with a backslash appended unless its
// last character is one) that does not exist is created.
bool EnsureDirectoryPath(const AnsiText& path);
// CreateDirectoryA on path, creating missing parents first.
bool CreateDirectoryRecursive(const AnsiText& path);
// CreateFileA, after creating the parent directories when disposition is
// CREATE_ALWAYS.
HANDLE CreateFileWithParents(const AnsiText& path, DWORD access, DWORD sharing, DWORD disposition,
                             DWORD attributes);
