#pragma once
// Writing one file entry's data into the file created for it, and ending
// that file: the one home of both, for the walk that writes a file itself
// (EntryExtraction.h) and for its writer thread (WriteBehind.h).

#include <windows.h>

#include <cstdint>
#include <string>

#include "archive/EntryData.h"
#include "win/UniqueHandle.h"

// A routine called between two chunks of a file's data (after every 16 KB
// written), with its context, on the thread that writes: a long entry need
// not hold the caller away from everything else until it is whole. It must
// not use the reader.
struct ChunkHook {
  void (*routine)(void* context) = nullptr;  // none: nullptr
  void* context = nullptr;
};

void CallChunkHook(const ChunkHook& hook);

// What a file entry's file gets once its data is written whole.
struct EntryFileEnd {
  FILETIME creationTime;     // UTC; zero leaves the time alone
  FILETIME lastAccessTime;   // likewise
  FILETIME lastWriteTime;    // likewise
  std::uint64_t size;        // the entry's declared uncompressed size
  std::uint32_t attributes;  // the FILE_ATTRIBUTE_* mask it keeps
};

// One chunk written whole to the target; false with WriteFile's error (a
// filling disk fails with ERROR_DISK_FULL under Wine too).
bool WriteEntryChunk(HANDLE target, const std::uint8_t* bytes, DWORD length);

// One entry's data as the reader hands it out (EntryData.h), written into
// target chunk by chunk (WriteEntryChunk, which refuses a chunk with its
// error), hook called after each; `written` counts the bytes written, for
// FinishEntryFile's check against the declared size.
struct EntryFileFill {
  HANDLE target = INVALID_HANDLE_VALUE;
  ChunkHook hook;
  std::uint64_t written = 0;

  // The sink that fills this; valid while this lives.
  ChunkSink Sink();
};

// Ends the file at path whose data copy answered `copied` with `written`
// bytes. Whole (copied, as many bytes as end.size): the file gets end's
// times and attributes through its handle (by path when the handle refuses
// them), is closed, and the answer is true. Otherwise it is closed and
// deleted again, and the answer is false with the failing call's error
// (ERROR_HANDLE_EOF for a short count).
bool FinishEntryFile(UniqueHandle& target, const std::wstring& path, bool copied,
                     std::uint64_t written, const EntryFileEnd& end);
