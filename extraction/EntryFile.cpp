#include "extraction/EntryFile.h"

#include "win/CompleteWrite.h"

namespace {

// Removes a file that could not be filled, clearing the attributes it was
// created with. The caller's last error stays.
void DeletePartialFile(const std::wstring& path) {
  const DWORD error = GetLastError();
  SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
  DeleteFileW(path.c_str());
  SetLastError(error);
}

LARGE_INTEGER TimeValue(const FILETIME& time) {
  LARGE_INTEGER value;
  value.LowPart = time.dwLowDateTime;
  value.HighPart = static_cast<LONG>(time.dwHighDateTime);
  return value;
}

// Gives the file its times and the attributes it is to keep in one call on
// its open handle, as SetFileTime and then SetFileAttributesW by path would.
// Under Wine the call by path costs three server round trips (open, the
// handle's Unix file descriptor, close), about 0.3 ms a file; this one
// none.
bool SetTimesAndAttributes(HANDLE file, const EntryFileEnd& end) {
  FILE_BASIC_INFO basic{};
  basic.CreationTime = TimeValue(end.creationTime);
  basic.LastAccessTime = TimeValue(end.lastAccessTime);
  basic.LastWriteTime = TimeValue(end.lastWriteTime);
  basic.FileAttributes = end.attributes;
  return SetFileInformationByHandle(file, FileBasicInfo, &basic, sizeof basic) != FALSE;
}

}  // namespace

void CallChunkHook(const ChunkHook& hook) {
  if (hook.routine != nullptr)
    hook.routine(hook.context);
}

bool WriteEntryChunk(HANDLE target, const std::uint8_t* bytes, DWORD length) {
  return WriteWholeBuffer(target, bytes, length);
}

ChunkSink EntryFileFill::Sink() {
  ChunkSink sink;
  sink.take = [](void* context, const std::uint8_t* bytes, DWORD length) {
    auto& fill = *static_cast<EntryFileFill*>(context);
    if (!WriteEntryChunk(fill.target, bytes, length))
      return false;
    fill.written += length;
    return true;
  };
  sink.passed = [](void* context) { CallChunkHook(static_cast<EntryFileFill*>(context)->hook); };
  sink.context = this;
  return sink;
}

bool FinishEntryFile(UniqueHandle& target, const std::wstring& path, bool copied,
                     std::uint64_t written, const EntryFileEnd& end) {
  bool failed = !copied;
  if (!failed && written != end.size) {
    SetLastError(ERROR_HANDLE_EOF);
    failed = true;
  }
  bool attributesGiven = false;
  if (!failed && GetFileType(target.Get()) == FILE_TYPE_DISK) {
    attributesGiven = SetTimesAndAttributes(target.Get(), end);
    if (!attributesGiven) {
      SetFileTime(target.Get(), &end.creationTime, &end.lastAccessTime, &end.lastWriteTime);
    }
  }
  target.Reset();
  if (failed) {
    DeletePartialFile(path);
    return false;
  }
  if (!attributesGiven && end.attributes != FILE_ATTRIBUTE_NORMAL)
    SetFileAttributesW(path.c_str(), end.attributes);
  return true;
}
