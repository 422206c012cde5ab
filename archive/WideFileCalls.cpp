/*
 * Lets callers name files by GBK bytes while Windows is given UTF-16. The attribute, delete and
 * rename calls send their paths through WideFilePath; AbsolutePath also converts back, and returns
 * the bytes only if they give the same wide path again.
 */
#include "archive/WideFileCalls.h"

#include <cwchar>

#include "text/TextConversion.h"

namespace {

bool StartsWith(const std::wstring& text, const wchar_t* prefix) {
  return text.compare(0, std::wcslen(prefix), prefix) == 0;
}

// "X:\..." or "\\server\share\...", and not already in a device or
// extended-length form ("\\?\", "\\.\").
bool IsPlainAbsolute(const std::wstring& path) {
  // "C:a" does not count: it depends on the drive's current directory, which the extended-length
  // prefix would keep Windows from applying.
  if (path.size() >= 3 && path[1] == L':' && path[2] == L'\\') {
    return true;
  }
  return StartsWith(path, L"\\\\") && !StartsWith(path, L"\\\\?\\") &&
         !StartsWith(path, L"\\\\.\\");
}

}  // namespace

std::wstring WideFilePath(const AnsiText& path) {
  std::wstring wide = GbkToWideString(path);
  if (wide.size() < MAX_PATH || !IsPlainAbsolute(wide)) {
    return wide;
  }
  if (wide[1] == L':') {
    return L"\\\\?\\" + wide;
  }
  // The two leading backslashes give way to the prefix: "\\server\share\a" becomes
  // "\\?\UNC\server\share\a".
  return L"\\\\?\\UNC\\" + wide.substr(2);
}

AnsiText AbsolutePath(const AnsiText& path) {
  const std::wstring wide = GbkToWideString(path);
  if (wide.empty()) {
    return {};
  }
  std::wstring buffer(MAX_PATH, L'\0');
  for (int attempt = 0; attempt < 3; ++attempt) {
    const DWORD length =
        GetFullPathNameW(wide.c_str(), static_cast<DWORD>(buffer.size()), buffer.data(), nullptr);
    if (length == 0) {
      return {};
    }
    if (length < buffer.size()) {
      // A character outside code page 936 would come back as "?", another
      // name: such a path is refused.
      const AnsiText absolute = WideToText(WideBlockOfUnits(buffer.data(), length));
      return GbkToWideString(absolute) == std::wstring(buffer.data(), length) ? absolute
                                                                              : AnsiText();
    }
    // Here length includes the terminating null: if 300 units are needed, the next call answers
    // 299 and fits.
    buffer.assign(length, L'\0');
  }
  return {};
}

DWORD FileAttributesOf(const AnsiText& path) {
  return GetFileAttributesW(WideFilePath(path).c_str());
}

bool DeleteFileAnyAttributes(const AnsiText& path) {
  const std::wstring wide = WideFilePath(path);
  const DWORD attributes = GetFileAttributesW(wide.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    const DWORD error = GetLastError();
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
  }
  if ((attributes & FILE_ATTRIBUTE_READONLY) != 0) {
    const DWORD writable = attributes & ~FILE_ATTRIBUTE_READONLY;
    // Taking read-only away can leave 0; FILE_ATTRIBUTE_NORMAL is the value that stands for no
    // other attribute.
    SetFileAttributesW(wide.c_str(), writable != 0 ? writable : FILE_ATTRIBUTE_NORMAL);
  }
  if (DeleteFileW(wide.c_str())) {
    return true;
  }
  // Saved before the attributes are put back, since that call can overwrite the error the caller
  // is to see. A file that could not be deleted gets its read-only attribute back.
  const DWORD error = GetLastError();
  if ((attributes & FILE_ATTRIBUTE_READONLY) != 0) {
    SetFileAttributesW(wide.c_str(), attributes);
  }
  SetLastError(error);
  return false;
}

bool RenameFile(const AnsiText& from, const AnsiText& to) {
  // Without flags a move to another volume fails as well, instead of turning into a copy and a
  // delete.
  return MoveFileExW(WideFilePath(from).c_str(), WideFilePath(to).c_str(), 0) != FALSE;
}
