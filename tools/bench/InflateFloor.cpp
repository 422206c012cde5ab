#include "tools/bench/InflateFloor.h"

#include <windows.h>

#include <string>

#include <ioapi.h>
#include <unzip.h>

namespace {

constexpr unsigned kReadBufferSize = 16384;

struct HandleInput {
  std::uint64_t reads = 0;
};

voidpf ZCALLBACK OpenInput(voidpf, const void* path, int) {
  HANDLE file = CreateFileA(static_cast<const char*>(path), GENERIC_READ, FILE_SHARE_READ, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  return file == INVALID_HANDLE_VALUE ? nullptr : file;
}

uLong ZCALLBACK ReadInput(voidpf opaque, voidpf stream, void* buffer, uLong size) {
  ++static_cast<HandleInput*>(opaque)->reads;
  DWORD got = 0;
  ReadFile(static_cast<HANDLE>(stream), buffer, size, &got, nullptr);
  return got;
}

uLong ZCALLBACK WriteInput(voidpf, voidpf, const void*, uLong) { return 0; }

ZPOS64_T ZCALLBACK TellInput(voidpf, voidpf stream) {
  LARGE_INTEGER position{};
  if (!SetFilePointerEx(static_cast<HANDLE>(stream), LARGE_INTEGER{}, &position, FILE_CURRENT)) {
    return static_cast<ZPOS64_T>(-1);
  }
  return static_cast<ZPOS64_T>(position.QuadPart);
}

long ZCALLBACK SeekInput(voidpf, voidpf stream, ZPOS64_T offset, int origin) {
  const DWORD method = origin == ZLIB_FILEFUNC_SEEK_SET   ? FILE_BEGIN
                       : origin == ZLIB_FILEFUNC_SEEK_CUR ? FILE_CURRENT
                                                          : FILE_END;
  LARGE_INTEGER distance;
  distance.QuadPart = static_cast<LONGLONG>(offset);
  return SetFilePointerEx(static_cast<HANDLE>(stream), distance, nullptr, method) ? 0 : -1;
}

int ZCALLBACK CloseInput(voidpf, voidpf stream) {
  return CloseHandle(static_cast<HANDLE>(stream)) ? 0 : -1;
}

int ZCALLBACK InputError(voidpf, voidpf) { return 0; }

unzFile OpenArchive(const char* archivePath, FloorInput input, HandleInput& handleInput) {
  if (input == FloorInput::Stdio) {
    return unzOpen64(archivePath);
  }
  zlib_filefunc64_def functions{};
  functions.zopen64_file = OpenInput;
  functions.zread_file = ReadInput;
  functions.zwrite_file = WriteInput;
  functions.ztell64_file = TellInput;
  functions.zseek64_file = SeekInput;
  functions.zclose_file = CloseInput;
  functions.zerror_file = InputError;
  functions.opaque = &handleInput;
  return unzOpen2_64(archivePath, &functions);
}

}  // namespace

FloorRun InflateEveryEntry(const char* archivePath, FloorInput input,
                           const char* writeDirectory) {
  FloorRun run;
  HandleInput handleInput;
  unzFile archive = OpenArchive(archivePath, input, handleInput);
  if (archive == nullptr) {
    return run;
  }
  static char buffer[kReadBufferSize];
  bool ok = true;
  int step = unzGoToFirstFile(archive);
  while (ok && step == UNZ_OK) {
    if (unzOpenCurrentFile(archive) != UNZ_OK) {
      ok = false;
      break;
    }
    HANDLE output = INVALID_HANDLE_VALUE;
    if (writeDirectory != nullptr) {
      const std::string path = std::string(writeDirectory) + "\\" + std::to_string(run.entries);
      output = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    }
    int read = 0;
    while ((read = unzReadCurrentFile(archive, buffer, kReadBufferSize)) > 0) {
      run.bytesOut += static_cast<std::uint64_t>(read);
      if (output != INVALID_HANDLE_VALUE) {
        DWORD put = 0;
        WriteFile(output, buffer, static_cast<DWORD>(read), &put, nullptr);
      }
    }
    if (output != INVALID_HANDLE_VALUE) {
      CloseHandle(output);
    }
    if (read < 0) {
      ok = false;
    }
    if (unzCloseCurrentFile(archive) != UNZ_OK) {
      ok = false;
    }
    ++run.entries;
    step = unzGoToNextFile(archive);
  }
  unzClose(archive);
  run.ok = ok && step == UNZ_END_OF_LIST_OF_FILE;
  run.reads = handleInput.reads;
  return run;
}
