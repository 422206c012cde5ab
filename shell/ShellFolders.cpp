#include "shell/ShellFolders.h"

#include <windows.h>
#include <shlobj.h>

#include <array>
#include <optional>

#include "text/TextConversion.h"
#include "win/TemporaryFolder.h"

namespace {

// The size both platform calls are told: SHGetSpecialFolderPathW writes at
// most this many units, terminator included (it takes no size, it assumes
// it), and GetTempPathW is given it.
constexpr DWORD kAnnouncedUnits = MAX_PATH;

// The buffer behind it: two units more, so that a 259-unit path still has
// room for the appended backslash and its terminator.
using FolderBuffer = std::array<wchar_t, kAnnouncedUnits + 2>;

std::optional<int> CsidlOfType(std::int32_t type) {
  switch (type) {
    case kDocumentsFolder:
      return CSIDL_PERSONAL;
    case kFavoritesFolder:
      return CSIDL_FAVORITES;
    case kFontsFolder:
      return CSIDL_FONTS;
    case kStartMenuFolder:
      return CSIDL_STARTMENU;
    case kProgramsFolder:
      return CSIDL_PROGRAMS;
    case kStartupFolder:
      return CSIDL_STARTUP;
    case kApplicationDataFolder:
      return CSIDL_APPDATA;
    case kWindowsFolder:
      return CSIDL_WINDOWS;
    case kSystemFolder:
      return CSIDL_SYSTEM;
    case kTemporaryDirectory:
      return std::nullopt;
    case kInternetCacheFolder:
      return CSIDL_INTERNET_CACHE;
    case kCommonApplicationData:
      return CSIDL_COMMON_APPDATA;
    default:
      return CSIDL_DESKTOPDIRECTORY;
  }
}

ByteBlock ShellFolderPath(int csidl) {
  FolderBuffer buffer{};
  if (!SHGetSpecialFolderPathW(nullptr, buffer.data(), csidl, FALSE)) {
    return {};
  }
  std::size_t length = 0;
  while (length < kAnnouncedUnits && buffer[length] != L'\0') {
    ++length;
  }
  if (length == 0) {
    return {};
  }
  if (buffer[length - 1] != L'\\') {
    buffer[length] = L'\\';
    ++length;
  }
  return WideBlockOfUnits(buffer.data(), length);
}

ByteBlock TemporaryPath() {
  const std::wstring folder = TemporaryFolderPath(kAnnouncedUnits);
  return WideBlockOfUnits(folder.data(), folder.size());
}

}  // namespace

ByteBlock GetSpecialFolder(std::int32_t type, std::int32_t csidl) {
  if (csidl != kNoCsidl) {
    return ShellFolderPath(csidl);
  }
  const std::optional<int> csidlOfType = CsidlOfType(type);
  if (!csidlOfType) {
    return TemporaryPath();
  }
  return ShellFolderPath(*csidlOfType);
}

AnsiText GetSpecialFolderText(std::int32_t type, std::int32_t csidl) {
  return WideToText(GetSpecialFolder(type, csidl));
}
