#include "archive/HandleFileFunctions.h"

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

// A read that comes up short counts as an error too. minizip asks the error
// function only after a short read of a header byte, and takes "no error"
// there for a zero byte: without this, a header cut off by the end of the
// file (an end record among them) would read as zeros.
uLong ZCALLBACK ReadHandle(voidpf opaque, voidpf stream, void* buffer, uLong size) {
  auto* functions = static_cast<HandleFileFunctions*>(opaque);
  ++functions->reads;
  DWORD got = 0;
  if (!ReadFile(static_cast<HANDLE>(stream), buffer, size, &got, nullptr) || got < size) {
    functions->failed = true;
  }
  return got;
}

uLong ZCALLBACK WriteHandle(voidpf, voidpf, const void*, uLong) {
  return 0;
}

ZPOS64_T ZCALLBACK TellHandle(voidpf opaque, voidpf stream) {
  LARGE_INTEGER position{};
  if (!SetFilePointerEx(static_cast<HANDLE>(stream), LARGE_INTEGER{}, &position, FILE_CURRENT)) {
    static_cast<HandleFileFunctions*>(opaque)->failed = true;
    return static_cast<ZPOS64_T>(-1);
  }
  return static_cast<ZPOS64_T>(position.QuadPart);
}

long ZCALLBACK SeekHandle(voidpf opaque, voidpf stream, ZPOS64_T offset, int origin) {
  DWORD method;
  switch (origin) {
    case ZLIB_FILEFUNC_SEEK_SET:
      method = FILE_BEGIN;
      break;
    case ZLIB_FILEFUNC_SEEK_CUR:
      method = FILE_CURRENT;
      break;
    case ZLIB_FILEFUNC_SEEK_END:
      method = FILE_END;
      break;
    default:
      return -1;
  }
  LARGE_INTEGER distance;
  distance.QuadPart = static_cast<LONGLONG>(offset);
  if (!SetFilePointerEx(static_cast<HANDLE>(stream), distance, nullptr, method)) {
    static_cast<HandleFileFunctions*>(opaque)->failed = true;
    return -1;
  }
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
