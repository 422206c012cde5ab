#include "archive/HandleFileFunctions.h"

#include <algorithm>
#include <cstring>

namespace {

// The calling convention is minizip's ZCALLBACK, the one its table types use.

voidpf ZCALLBACK OpenHandle(voidpf opaque, const void*, int mode) {
  auto* functions = static_cast<HandleFileFunctions*>(opaque);
  if (functions->handedOver || !functions->handle.Valid() ||
      (mode & ZLIB_FILEFUNC_MODE_READWRITEFILTER) != ZLIB_FILEFUNC_MODE_READ) {
    return nullptr;
  }
  functions->handedOver = true;
  return functions->handle.Get();
}

// One ReadFile of up to size bytes at offset, after moving the file
// pointer there; the bytes read. (A ReadFile given its offset in an
// OVERLAPPED record costs a wineserver round trip of its own under Wine,
// which queues a completion for it; the pointer move does not.)
DWORD ReadAt(HandleFileFunctions& functions, std::uint64_t offset, void* buffer, DWORD size) {
  ++functions.fileReads;
  LARGE_INTEGER distance;
  distance.QuadPart = static_cast<LONGLONG>(offset);
  DWORD got = 0;
  if (!SetFilePointerEx(functions.handle.Get(), distance, nullptr, FILE_BEGIN) ||
      !ReadFile(functions.handle.Get(), buffer, size, &got, nullptr)) {
    functions.failed = true;
    return 0;
  }
  return got;
}

// A read that comes up short counts as an error too. minizip asks the error
// function only after a short read of a header byte, and takes "no error"
// there for a zero byte: without this, a header cut off by the end of the
// file (an end record among them) would read as zeros.
uLong ZCALLBACK ReadHandle(voidpf opaque, voidpf, void* buffer, uLong size) {
  auto& functions = *static_cast<HandleFileFunctions*>(opaque);
  ++functions.reads;
  auto* out = static_cast<std::uint8_t*>(buffer);
  uLong copied = 0;
  while (copied < size) {
    const std::uint64_t windowEnd = functions.windowStart + functions.windowLength;
    if (functions.position >= functions.windowStart && functions.position < windowEnd) {
      const std::uint64_t available = windowEnd - functions.position;
      const uLong take = static_cast<uLong>(std::min<std::uint64_t>(available, size - copied));
      std::memcpy(out + copied, functions.window + (functions.position - functions.windowStart),
                  take);
      copied += take;
      functions.position += take;
      continue;
    }
    const uLong wanted = size - copied;
    if (wanted >= kReadAheadSize) {
      const DWORD got = ReadAt(functions, functions.position, out + copied, wanted);
      copied += got;
      functions.position += got;
      break;
    }
    functions.windowStart = functions.position;
    functions.windowLength =
        ReadAt(functions, functions.position, functions.window, kReadAheadSize);
    if (functions.windowLength == 0) {
      break;
    }
  }
  if (copied < size) {
    functions.failed = true;
  }
  return copied;
}

uLong ZCALLBACK WriteHandle(voidpf, voidpf, const void*, uLong) {
  return 0;
}

ZPOS64_T ZCALLBACK TellHandle(voidpf opaque, voidpf) {
  return static_cast<HandleFileFunctions*>(opaque)->position;
}

long ZCALLBACK SeekHandle(voidpf opaque, voidpf, ZPOS64_T offset, int origin) {
  auto& functions = *static_cast<HandleFileFunctions*>(opaque);
  std::int64_t base = 0;
  switch (origin) {
    case ZLIB_FILEFUNC_SEEK_SET:
      break;
    case ZLIB_FILEFUNC_SEEK_CUR:
      base = static_cast<std::int64_t>(functions.position);
      break;
    case ZLIB_FILEFUNC_SEEK_END: {
      LARGE_INTEGER size{};
      if (!GetFileSizeEx(functions.handle.Get(), &size)) {
        functions.failed = true;
        return -1;
      }
      base = size.QuadPart;
      break;
    }
    default:
      return -1;
  }
  // minizip passes a move back from the end or the current position as the
  // unsigned form of a negative offset.
  const std::int64_t target = base + static_cast<std::int64_t>(offset);
  if (target < 0) {
    functions.failed = true;
    return -1;
  }
  functions.position = static_cast<std::uint64_t>(target);
  return 0;
}

int ZCALLBACK CloseHandleFunction(voidpf opaque, voidpf stream) {
  // The open function hands out no other stream than the owned handle.
  auto* functions = static_cast<HandleFileFunctions*>(opaque);
  if (stream != functions->handle.Get()) {
    return -1;
  }
  return functions->handle.Close() ? 0 : -1;
}

int ZCALLBACK TestHandleError(voidpf opaque, voidpf) {
  return static_cast<HandleFileFunctions*>(opaque)->failed ? 1 : 0;
}

}  // namespace

zlib_filefunc64_def HandleFileFunctionTable(HandleFileFunctions& functions) {
  zlib_filefunc64_def table{};
  table.zopen64_file = OpenHandle;
  table.zread_file = ReadHandle;
  table.zwrite_file = WriteHandle;
  table.ztell64_file = TellHandle;
  table.zseek64_file = SeekHandle;
  table.zclose_file = CloseHandleFunction;
  table.zerror_file = TestHandleError;
  table.opaque = &functions;
  return table;
}
