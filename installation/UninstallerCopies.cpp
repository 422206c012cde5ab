#include "installation/UninstallerCopies.h"

#include <windows.h>

#include "installation/ProductFiles.h"
#include "text/TextConversion.h"
#include "win/FindHandle.h"

namespace {

constexpr wchar_t kCopyFolderPrefix[] = L"NorvaneUninstall-";
constexpr int kNameAttempts = 64;

std::wstring TemporaryDirectory() {
  wchar_t buffer[MAX_PATH + 1] = {};
  const DWORD length = GetTempPathW(MAX_PATH + 1, buffer);
  if (length == 0 || length > MAX_PATH)
    return {};
  return std::wstring(buffer, length);
}

std::wstring HexDigits(DWORD value) {
  std::wstring digits(8, L'0');
  for (int i = 7; i >= 0; --i, value >>= 4)
    digits[i] = L"0123456789ABCDEF"[value & 0xF];
  return digits;
}

}  // namespace

std::wstring UninstallerCopyPath(const std::wstring& copyFolder) {
  return copyFolder + GbkToWideString(kUninstallerName);
}

std::wstring CreateUninstallerCopyFolder() {
  const std::wstring temporary = TemporaryDirectory();
  if (temporary.empty())
    return {};
  DWORD seed = GetTickCount() ^ (GetCurrentProcessId() << 16);
  for (int attempt = 0; attempt < kNameAttempts; ++attempt, ++seed) {
    const std::wstring folder = temporary + kCopyFolderPrefix + HexDigits(seed);
    if (CreateDirectoryW(folder.c_str(), nullptr))
      return folder + L"\\";
    if (GetLastError() != ERROR_ALREADY_EXISTS)
      return {};
  }
  return {};
}

void RemoveStaleUninstallerCopies() {
  const std::wstring temporary = TemporaryDirectory();
  if (temporary.empty())
    return;
  WIN32_FIND_DATAW found;
  const FindHandle search(FindFirstFileW((temporary + kCopyFolderPrefix + L"*").c_str(), &found));
  if (!search)
    return;
  do {
    if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0)
      continue;
    const std::wstring folder = temporary + found.cFileName + L"\\";
    // A copy that still runs keeps its image: it cannot be deleted, and its
    // folder stays for a later run.
    const std::wstring program = UninstallerCopyPath(folder);
    if (DeleteFileW(program.c_str()) || GetLastError() == ERROR_FILE_NOT_FOUND)
      RemoveDirectoryW(folder.c_str());
  } while (FindNextFileW(search.Get(), &found));
}
