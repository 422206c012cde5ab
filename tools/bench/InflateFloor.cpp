#include "tools/bench/InflateFloor.h"

#include <windows.h>

#include <algorithm>
#include <cstring>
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

// The current entry's target under its own name in directory, the name's
// GBK converted with code page 936 and "/" turned into "\\": a directory
// entry (a name ending in "/") is made and gets no handle. The archive
// lists every folder before what it holds, as the products do.
UniqueHandle CreateNamedTarget(unzFile archive, const char* directory) {
  char name[260];
  unz_file_info64 info{};
  if (unzGetCurrentFileInfo64(archive, &info, name, sizeof name, nullptr, 0, nullptr, 0) !=
      UNZ_OK) {
    return UniqueHandle();
  }
  const std::size_t length = std::strlen(name);
  const bool folder = length > 0 && name[length - 1] == '/';
  std::string path = std::string(directory) + "\\" + name;
  std::replace(path.begin(), path.end(), '/', '\\');
  wchar_t wide[600];
  const int converted =
      MultiByteToWideChar(936, 0, path.c_str(), static_cast<int>(path.size()), wide, 599);
  wide[converted > 0 ? converted : 0] = L'\0';
  if (folder) {
    CreateDirectoryW(wide, nullptr);
    return UniqueHandle();
  }
  return UniqueHandle(
      CreateFileW(wide, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
}

}  // namespace

FloorRun InflateEveryEntry(const char* archivePath, FloorInput input, const char* writeDirectory,
                           FloorNames names) {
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
    if (writeDirectory != nullptr && names == FloorNames::Index) {
      const std::string path = std::string(writeDirectory) + "\\" + std::to_string(run.entries);
      output.Reset(CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                               FILE_ATTRIBUTE_NORMAL, nullptr));
    } else if (writeDirectory != nullptr) {
      output = CreateNamedTarget(archive, writeDirectory);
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
