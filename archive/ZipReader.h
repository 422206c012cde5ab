#pragma once
// An archive file opened by path, read through minizip: entry information
// by index, the entry count, and one entry's data written to a file.

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "archive/CoveredFolders.h"
#include "archive/DirectoryPath.h"
#include "archive/EntryFile.h"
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
  // record compares an existing tree with (CoveredFolders.h). False, with
  // names cleared, when a record cannot be read or a name does not fit 260
  // bytes; the walk's GetEntryInfo calls that follow are not changed.
  bool ListEntryNames(std::vector<ArchiveName>& names);
  // The number of entries the central directory declares; -1 when closed.
  std::int32_t DirectoryEntryCount() const;
  // Writes entry `index` to targetPath, creating missing directories. A
  // target ending in a backslash or "/" (as a character), or a directory
  // entry, becomes a directory and answers true whether or not it could be
  // made. A file is created writable and gets the entry's attributes and
  // times once its data is written whole, so that one cut off half-way is
  // never left read-only. It fails for a
  // target of 260 bytes or more (nothing is created), an encrypted entry,
  // and data that is not whole and intact: a read or write error, fewer
  // bytes than the declared size, a CRC-32 mismatch. A file that fails after
  // it was created is deleted again.
  //
  // With finishedAttributes (nonzero), a file written whole is left with
  // those attributes instead, given through its handle together with the
  // times (or by path when the handle refuses them), and a directory made
  // here gets them by path: the walk's FILE_ATTRIBUTE_NORMAL.
  bool ExtractEntry(std::int32_t index, const AnsiText& targetPath,
                    std::uint32_t finishedAttributes = 0);
  // The same for a target converted already (FileSystemPathOf), as the
  // walk has it from MakeTargetPath. With a recorder, the folders and the
  // file it creates are recorded and an existing file is moved aside before
  // it is written over (ExtractionRecorder.h).
  bool ExtractEntry(std::int32_t index, const std::wstring& wideTargetPath,
                    std::uint32_t finishedAttributes = 0, ExtractionRecorder* recorder = nullptr);
  // From here on the file entries' data is inflated by worker threads
  // ahead of the ExtractEntry calls that follow (InflateAhead.h), one per
  // core the process may run on beside this thread's, at least one and at
  // most three, with the same answers, writes and hook calls as when they
  // read it themselves; the calls are to come in ascending index order, as
  // the walk makes them (an entry the workers passed by is read here). The
  // number of workers started: 0 when closed or when no thread could be
  // started (ExtractEntry then reads on its own). Close stops them. The
  // entries passOver marks (by index) are not inflated: the walk expects
  // to write none of them (one it writes after all is read here).
  std::int32_t StartInflatingAhead(std::vector<bool> passOver = {});
  // From here on a file entry's file may be handed to a writer thread
  // once created (HandOverEntry, WriteBehind.h), which calls writerHook
  // after every chunk it writes. Needs the workers started: false, and
  // nothing handed over, without them or when no thread could be made.
  bool StartWritingBehind(ChunkHook writerHook);
  // Creates the file of file entry `index` at targetPath through the
  // recorder when it is new in a folder the walk made
  // (ExtractionRecorder::CreateInMadeFolder) and hands it to the writer,
  // which writes its data and ends it as ExtractEntry would: true. False,
  // with nothing done but journal lines, for any other entry or target,
  // when the creation fails, when the writer is full or not started: the
  // caller settles what is pending and goes the way of ExtractEntry.
  bool HandOverEntry(std::int32_t index, const std::wstring& targetPath,
                     std::uint32_t finishedAttributes, ExtractionRecorder& recorder);
  // Files handed over whose outcome is not settled; whether that is as
  // many as the writer keeps.
  std::uint32_t FilesBehind() const;
  bool WriterFull() const;
  // The outcome of the oldest file handed over, once the writer is done
  // with it, waiting at most milliseconds for that (0: not at all): true
  // with its entry and whether it ended whole (when not, the last error is
  // why, and the file is gone, as after ExtractEntry). A file whose worker
  // did not hand its data out is written here first. False when none is
  // pending or the time passed first.
  bool SettleWritten(DWORD milliseconds, std::int32_t& entryIndex, bool& whole);
  // Stops the writer and undoes every file handed over and not settled,
  // newest first, whole or not: closed, deleted and taken out of the
  // record (ExtractionRecorder::ForgetNewFile), as though the walk had
  // stopped before them. The last error stays.
  void WithdrawWritten(ExtractionRecorder& recorder);
  // Closes an open entry and the archive; harmless when closed.
  void Close();
  // The hook for the ExtractEntry calls that follow, open or closed, made on
  // the calling thread.
  void SetChunkHook(ChunkHook hook) { chunkHook = hook; }

 private:
  struct State;
  std::unique_ptr<State> state;
  ChunkHook chunkHook;
};
