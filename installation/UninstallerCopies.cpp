#include "installation/UninstallerCopies.h"

#include <windows.h>

#include <string_view>

#include "installation/ProductFiles.h"
#include "text/TextConversion.h"
#include "win/FindHandle.h"
#include "win/LinkFreeFolder.h"
#include "win/OpenedDeletion.h"
#include "win/TemporaryFolder.h"

namespace {

constexpr wchar_t kCopyFolderPrefix[] = L"NorvaneUninstall-";
constexpr std::size_t kHexDigits = 8;
constexpr int kNameAttempts = 64;

std::wstring HexDigits(DWORD value) {
  std::wstring digits(8, L'0');
  for (int i = 7; i >= 0; --i, value >>= 4)
    digits[i] = L"0123456789ABCDEF"[value & 0xF];
  return digits;
}

constexpr DWORD kAccess = DELETE | FILE_READ_ATTRIBUTES | FILE_WRITE_ATTRIBUTES;
constexpr wchar_t kMovedSuffix[] = L".moved";

// The file below the folder deleted, or not there.
bool DeleteBelow(const LinkFreeFolder& folder, const std::wstring& relative) {
  const OpenedBelow file = folder.Open(relative, kAccess);
  return file.outcome == BelowFolder::kMissing ||
         (file.outcome == BelowFolder::kOpened && DeleteOpenedObject(file.handle.Get()));
}

bool IsCopyFolderName(const std::wstring& name) {
  const std::wstring_view prefix = kCopyFolderPrefix;
  if (name.size() != prefix.size() + kHexDigits || !name.starts_with(prefix))
    return false;
  return name.find_first_not_of(L"0123456789ABCDEF", prefix.size()) == std::wstring::npos;
}

}  // namespace

std::wstring UninstallerCopyPath(const std::wstring& copyFolder) {
  return copyFolder + GbkToWideString(kUninstallerName);
}

std::wstring MovedUninstallerPath(const std::wstring& copyFolder) {
  return UninstallerCopyPath(copyFolder) + kMovedSuffix;
}

std::wstring CreateUninstallerCopyFolder() {
  const std::wstring temporary = TemporaryFolderPath(MAX_PATH + 1);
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
  const std::wstring temporary = TemporaryFolderPath(MAX_PATH + 1);
  if (temporary.empty())
    return;
  // Every run of both programs comes here, and almost always finds nothing:
  // the folder is opened only for a name that may be a copy folder.
  WIN32_FIND_DATAW found;
  const FindHandle search(FindFirstFileW((temporary + kCopyFolderPrefix + L"*").c_str(), &found));
  if (!search)
    return;
  const LinkFreeFolder below(temporary);
  if (!below.Valid())
    return;
  do {
    // The pattern also matches longer names (and short 8.3 forms): only the
    // exact form of a folder CreateUninstallerCopyFolder makes counts, and
    // never a link.
    const std::wstring name = found.cFileName;
    if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0 ||
        IsLinkAttributes(found.dwFileAttributes) || !IsCopyFolderName(name))
      continue;
    // A copy that still runs keeps its image, and so may an uninstaller
    // that moved its own image here and is still ending: neither can be
    // deleted, and the folder stays for a later run.
    const std::wstring program = name + L"\\" + GbkToWideString(kUninstallerName);
    if (!DeleteBelow(below, program) || !DeleteBelow(below, program + kMovedSuffix))
      continue;
    const OpenedBelow folder = below.Open(name, kAccess);
    if (folder.outcome == BelowFolder::kOpened)
      DeleteOpenedObject(folder.handle.Get());
  } while (FindNextFileW(search.Get(), &found));
}
