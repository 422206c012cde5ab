#pragma once
// An archive file opened by path, read through minizip: entry information
// by index, the entry count, the names, and one entry's data handed out
// chunk by chunk (EntryData.h). It writes no file and creates no folder.

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "archive/EntryData.h"
#include "archive/InflateAhead.h"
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
static_assert(sizeof(ArchiveEntryInfo) == 300);
static_assert(offsetof(ArchiveEntryInfo, entryName) == 4);
static_assert(offsetof(ArchiveEntryInfo, attributes) == 264);
static_assert(offsetof(ArchiveEntryInfo, lastAccessTime) == 268);
static_assert(offsetof(ArchiveEntryInfo, creationTime) == 276);
static_assert(offsetof(ArchiveEntryInfo, lastWriteTime) == 284);
static_assert(offsetof(ArchiveEntryInfo, compressedSize) == 292);
static_assert(offsetof(ArchiveEntryInfo, uncompressedSize) == 296);

// One entry of the archive as its central directory lists it.
struct ArchiveName {
  AnsiText name;        // as stored, GBK, "/" between components
  bool directory;       // a directory entry
  std::uint64_t size;   // uncompressed bytes
  std::uint32_t crc32;  // of its data
};

class ZipReader {
 public:
  ZipReader();
  ~ZipReader();
  ZipReader(const ZipReader&) = delete;
  ZipReader& operator=(const ZipReader&) = delete;

  // Opens the archive (GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING) and
  // finds its central directory; false when either fails.
  bool Open(const AnsiText& archivePath);
  // False for an index outside the central directory, for an entry whose
  // local header does not match its central record, whose method is neither
  // 0 (stored) nor 8 (deflated) or whose local extra field cannot be read,
  // and for a name of 260 bytes or more or one holding a zero byte (it would
  // not fit entryName whole). info is written only on success.
  bool GetEntryInfo(std::int32_t index, ArchiveEntryInfo& info);
  // The CRC-32 its central record declares for entry index's data (which
  // the data is checked against when written); false as GetEntryInfo.
  bool GetEntryCrc32(std::int32_t index, std::uint32_t& crc32);
  // The first index whose information cannot be read; -1 on an error. The
  // records read on the way answer the GetEntryInfo calls that follow
  // without reading the archive again.
  std::int32_t CountEntries();
  // Every entry's stored name and kind, in order, from the central
  // directory alone (no local header is read): what an extraction with a
  // record compares an existing tree with. False, with
  // names cleared, when a record cannot be read or a name does not fit 260
  // bytes; the walk's GetEntryInfo calls that follow are not changed.
  bool ListEntryNames(std::vector<ArchiveName>& names);
  // The number of entries the central directory declares; -1 when closed.
  std::int32_t DirectoryEntryCount() const;
  // GetEntryInfo, with minizip then placed on the entry for reading its
  // data here; false as GetEntryInfo, or when minizip cannot be placed on
  // it. The record may come from the cache while minizip stands on a later
  // entry (one that failed after it): this places it again.
  bool LocateEntry(std::int32_t index, ArchiveEntryInfo& info);
  // True when the data of entry `index` is encrypted (general-purpose bit
  // 0): no password is ever given, and minizip would hand out the encrypted
  // bytes. The record is read as GetEntryInfo reads it; false when it
  // cannot be.
  bool EntryEncrypted(std::int32_t index);
  // Entry `index`'s data handed to sink (EntryData.h, whose contract the
  // answer follows): from its worker when one hands it out from its start
  // (StartInflatingAhead), else read here through minizip (ReadEntryHere).
  bool ReadEntryData(std::int32_t index, const ChunkSink& sink);
  // Entry `index`'s data read here through minizip, whatever the workers
  // do, and handed to sink, one chunk of at most kInflatedChunkSize bytes
  // per read; false, with nothing handed out, when minizip cannot be placed
  // on it.
  bool ReadEntryHere(std::int32_t index, const ChunkSink& sink);
  // The worker that inflates entry `index`, for a thread that hands its
  // data on itself (InflateAhead::Begin, then PassInflatedEntry); nullptr
  // without workers.
  InflateAhead* InflatingWorkerOf(std::int32_t index);
  // From here on the file entries' data is inflated by worker threads
  // ahead of the ReadEntryData calls that follow (InflateAhead.h), one per
  // core the process may run on beside this thread's, at least one and at
  // most three, with the same answers and chunks as when they read it
  // themselves; the calls are to come in ascending index order, as
  // the walk makes them (an entry the workers passed by is read here). The
  // number of workers started: 0 when closed or when no thread could be
  // started (ReadEntryData then reads on its own). Close stops them. The
  // entries passOver marks (by index) are not inflated: the walk expects
  // to write none of them (one it writes after all is read here).
  std::int32_t StartInflatingAhead(std::vector<bool> passOver = {});
  // Closes an open entry and the archive; harmless when closed.
  void Close();

 private:
  struct State;
  std::unique_ptr<State> state;
};
