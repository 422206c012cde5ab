#include "tools/bench/InflateFloor.h"

#include <windows.h>

#include <string>

#include <ioapi.h>
#include <unzip.h>

#include "archive/HandleFileFunctions.h"
#include "win/UniqueHandle.h"

namespace {

constexpr unsigned kReadBufferSize = 16384;

// Opens the archive as the reader does: minizip over the reader's own file
// functions on a handle opened here (Handle), or over minizip's stdio
// functions (Stdio).
unzFile OpenArchive(const char* archivePath, FloorInput input, HandleFileFunctions& file) {
  if (input == FloorInput::Stdio) {
    return unzOpen64(archivePath);
  }
  file.handle = UniqueHandle(CreateFileA(archivePath, GENERIC_READ, FILE_SHARE_READ, nullptr,
                                         OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.handle.Valid()) {
    return nullptr;
  }
  // A failed open leaves the handle in `file`, which closes it.
  zlib_filefunc64_def functions = HandleFileFunctionTable(file);
  return unzOpen2_64(archivePath, &functions);
}

}  // namespace

FloorRun InflateEveryEntry(const char* archivePath, FloorInput input, const char* writeDirectory) {
  FloorRun run;
  HandleFileFunctions file;
  unzFile archive = OpenArchive(archivePath, input, file);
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
    UniqueHandle output;
    if (writeDirectory != nullptr) {
      const std::string path = std::string(writeDirectory) + "\\" + std::to_string(run.entries);
      output.Reset(CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                               FILE_ATTRIBUTE_NORMAL, nullptr));
    }
    int read = 0;
    while ((read = unzReadCurrentFile(archive, buffer, kReadBufferSize)) > 0) {
      run.bytesOut += static_cast<std::uint64_t>(read);
      if (output.Valid()) {
        DWORD put = 0;
        WriteFile(output.Get(), buffer, static_cast<DWORD>(read), &put, nullptr);
      }
    }
    output.Reset();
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
  run.reads = file.reads;
  run.fileReads = file.fileReads;
  return run;
}
