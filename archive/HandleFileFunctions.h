#pragma once
// minizip's file functions over a Windows file handle that the reader opened
// itself: minizip never opens a file by name. The open function hands out
// the handle once, for reading; the close function closes it.
//
// minizip reads every field of a central or local header as a read of its
// own, one byte at a time: about 150 reads an entry. Under Wine each
// ReadFile is a system call with the loader's bookkeeping around it, so the
// functions read ahead instead, as the C library's FILE buffer under
// minizip's own stdio functions would: reads smaller than the read-ahead
// window are served from one window of kReadAheadSize bytes, refilled at
// the position minizip reads from; larger reads (the data chunks) go to the
// file directly, after what the window already holds. Seeks and tells only
// move the position minizip sees; the file pointer is moved there before
// each ReadFile.

#include <ioapi.h>
#include <windows.h>

#include <cstdint>

#include "win/UniqueHandle.h"

inline constexpr std::uint32_t kReadAheadSize = 4096;

struct HandleFileFunctions {
  UniqueHandle handle;             // closed by minizip's close function, or with this
  bool handedOver = false;         // set by the open function
  bool failed = false;             // a read came up short or a read, seek or tell failed
  std::uint64_t reads = 0;         // read calls minizip made
  std::uint64_t fileReads = 0;     // ReadFile calls they took
  std::uint64_t position = 0;      // the file position minizip reads from next
  std::uint64_t windowStart = 0;   // the file offset of window[0]
  std::uint32_t windowLength = 0;  // bytes of the window that hold the file's, from windowStart
  std::uint8_t window[kReadAheadSize];
};

// The function table over `functions`, which must outlive every minizip call
// that uses it.
zlib_filefunc64_def HandleFileFunctionTable(HandleFileFunctions& functions);
