#include "installation/UninstallerCopies.h"

#include <windows.h>

#include <string_view>

#include "installation/ProductFiles.h"
#include "text/TextConversion.h"
#include "win/FindHandle.h"
#include "win/LinkFreeFolder.h"
#include "win/OpenedDeletion.h"

namespace {

constexpr wchar_t kCopyFolderPrefix[] = L"NorvaneUninstall-";
constexpr std::size_t kHexDigits = 8;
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

bool IsCopyFolderName(const std::wstring& name) {
  const std::wstring_view prefix = kCopyFolderPrefix;
  if (name.size() != prefix.size() + kHexDigits || !name.starts_with(prefix))
    return false;
  return name.find_first_not_of(L"0123456789ABCDEF", prefix.size()) == std::wstring::npos;
}

void RemoveStaleUninstallerCopies() {
  const std::wstring temporary = TemporaryDirectory();
  if (temporary.empty())
    return;
  const LinkFreeFolder below(temporary);
  WIN32_FIND_DATAW found;
  const FindHandle search(FindFirstFileW((temporary + kCopyFolderPrefix + L"*").c_str(), &found));
  if (!search || !below.Valid())
    return;
  constexpr DWORD kAccess = DELETE | FILE_READ_ATTRIBUTES | FILE_WRITE_ATTRIBUTES;
  do {
    // The pattern also matches longer names (and short 8.3 forms): only the
    // exact form of a folder CreateUninstallerCopyFolder makes counts, and
    // never a link.
    const std::wstring name = found.cFileName;
    if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0 ||
        IsLinkAttributes(found.dwFileAttributes) || !IsCopyFolderName(name))
      continue;
    // A copy that still runs keeps its image: it cannot be deleted, and its
    // folder stays for a later run.
    OpenedBelow program = below.Open(name + L"\\" + GbkToWideString(kUninstallerName), kAccess);
    const bool programGone =
        program.outcome == BelowFolder::kMissing ||
        (program.outcome == BelowFolder::kOpened && DeleteOpenedObject(program.handle.Get()));
    if (!programGone)
      continue;
    program.handle.Reset();
    const OpenedBelow folder = below.Open(name, kAccess);
    if (folder.outcome == BelowFolder::kOpened)
      DeleteOpenedObject(folder.handle.Get());
  } while (FindNextFileW(search.Get(), &found));
}
