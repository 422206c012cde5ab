#include "extraction/WideFileCalls.h"

#include <cwchar>

#include "text/TextConversion.h"

namespace {

bool StartsWith(const std::wstring& text, const wchar_t* prefix) {
  return text.compare(0, std::wcslen(prefix), prefix) == 0;
}

}  // namespace

std::wstring LongPathForm(const std::wstring& path) {
  if (path.size() < MAX_PATH) {
    return path;
  }
  if (path.size() >= 3 && path[1] == L':' && path[2] == L'\\') {
    return L"\\\\?\\" + path;
  }
  if (StartsWith(path, L"\\\\") && !StartsWith(path, L"\\\\?\\") && !StartsWith(path, L"\\\\.\\")) {
    return L"\\\\?\\UNC\\" + path.substr(2);
  }
  return path;
}

std::wstring RecordPathForm(const AnsiText& path) {
  std::wstring wide;
  if (path.empty() || !GbkToWideExact(path, wide)) {
    return {};
  }
  return LongPathForm(wide);
}

bool DeleteFileAnyAttributes(const std::wstring& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    const DWORD error = GetLastError();
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
  }
  if ((attributes & FILE_ATTRIBUTE_READONLY) != 0) {
    const DWORD writable = attributes & ~FILE_ATTRIBUTE_READONLY;
    SetFileAttributesW(path.c_str(), writable != 0 ? writable : FILE_ATTRIBUTE_NORMAL);
  }
  if (DeleteFileW(path.c_str())) {
    return true;
  }
  const DWORD error = GetLastError();
  if ((attributes & FILE_ATTRIBUTE_READONLY) != 0) {
    SetFileAttributesW(path.c_str(), attributes);
  }
  SetLastError(error);
  return false;
}

bool RenameFile(const std::wstring& from, const std::wstring& to) {
  return MoveFileExW(from.c_str(), to.c_str(), 0) != FALSE;
}
