#pragma once
// minizip's file functions over a Windows file handle that the reader opened
// itself: minizip never opens a file by name. The open function hands out
// the handle once, for reading; the close function closes it.

#include <ioapi.h>
#include <windows.h>

#include <cstdint>

#include "win/UniqueHandle.h"

struct HandleFileFunctions {
  UniqueHandle handle;      // closed by minizip's close function, or with this
  bool handedOver = false;  // set by the open function
  bool failed = false;      // a read came up short or a read, seek or tell failed
  std::uint64_t reads = 0;  // read calls minizip made
};

// The function table over `functions`, which must outlive every minizip call
// that uses it.
zlib_filefunc64_def HandleFileFunctionTable(HandleFileFunctions& functions);
