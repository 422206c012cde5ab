#include "win/SmallFileReplacement.h"

namespace {

std::wstring NewFileOf(const std::wstring& path) {
  return path + L".new";
}

UniqueHandle CreatedAfresh(const std::wstring& fresh, DWORD shareMode) {
  return UniqueHandle(CreateFileW(fresh.c_str(), GENERIC_WRITE, shareMode, nullptr, CREATE_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL, nullptr));
}

bool WrittenAndFlushed(HANDLE file, std::string_view bytes, FileWriteCall write) {
  return WriteWholeBuffer(file, bytes.data(), static_cast<DWORD>(bytes.size()), write) &&
         FlushFileBuffers(file);
}

bool RenamedOver(const std::wstring& fresh, const std::wstring& path) {
  return MoveFileExW(fresh.c_str(), path.c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != FALSE;
}

// Deletes what is left of the ".new" file, keeping the error of the step
// that failed.
void DropNewFile(const std::wstring& fresh) {
  const DWORD error = GetLastError();
  DeleteFileW(fresh.c_str());
  SetLastError(error);
}

}  // namespace

UniqueHandle ReplaceFileKeptOpen(const std::wstring& path, std::string_view bytes, DWORD shareMode,
                                 FileWriteCall write) {
  const std::wstring fresh = NewFileOf(path);
  UniqueHandle file = CreatedAfresh(fresh, shareMode);
  if (!file)
    return {};
  if (!WrittenAndFlushed(file.Get(), bytes, write) || !RenamedOver(fresh, path)) {
    file.Reset();
    DropNewFile(fresh);
    return {};
  }
  return file;
}

bool ReplaceFileWhole(const std::wstring& path, std::string_view bytes, FileWriteCall write) {
  const std::wstring fresh = NewFileOf(path);
  UniqueHandle file = CreatedAfresh(fresh, 0);
  const bool written = file && WrittenAndFlushed(file.Get(), bytes, write);
  file.Reset();
  if (!written || !RenamedOver(fresh, path)) {
    DropNewFile(fresh);
    return false;
  }
  return true;
}
