#pragma once
// The installer's own resolver of well-known folders: by a small type code,
// or directly by a shell folder identifier (CSIDL), the folder's path with
// one trailing backslash.

#include <cstdint>

#include "text/ByteBlock.h"

// SpecialFolderType: the type codes. Any other code, and none (0), is the
// desktop directory.
enum SpecialFolderType : std::int32_t {
  kDocumentsFolder = 1,         // CSIDL_PERSONAL
  kFavoritesFolder = 2,         // CSIDL_FAVORITES
  kDesktopFolder = 3,           // CSIDL_DESKTOPDIRECTORY
  kFontsFolder = 4,             // CSIDL_FONTS
  kStartMenuFolder = 5,         // CSIDL_STARTMENU
  kProgramsFolder = 6,          // CSIDL_PROGRAMS
  kStartupFolder = 7,           // CSIDL_STARTUP
  kApplicationDataFolder = 8,   // CSIDL_APPDATA
  kWindowsFolder = 9,           // CSIDL_WINDOWS
  kSystemFolder = 10,           // CSIDL_SYSTEM
  kTemporaryDirectory = 11,     // GetTempPathW
  kInternetCacheFolder = 12,    // CSIDL_INTERNET_CACHE
  kCommonApplicationData = 13,  // CSIDL_COMMON_APPDATA
};

// No CSIDL given: an optional argument left out is 0, so CSIDL 0 (the
// virtual desktop's own number) cannot be asked for and means "none".
inline constexpr std::int32_t kNoCsidl = 0;

// The folder as UTF-16 units followed by one zero unit, or the empty block
// when the platform fails or reports an empty path. With a CSIDL other than
// kNoCsidl the type plays no part; the shell's path gets a backslash
// appended unless it ends with one, and a missing folder is not created.
// Type 11 is the temporary path exactly as GetTempPathW writes it (it ends
// with a backslash); a path that does not fit GetTempPathW's 260-unit buffer
// is a failure.
ByteBlock GetSpecialFolder(std::int32_t type = 0, std::int32_t csidl = kNoCsidl);

// The same path as GBK text (code page 936); the empty text on failure.
// Characters that code page lacks come out as its default character.
AnsiText GetSpecialFolderText(std::int32_t type = 0, std::int32_t csidl = kNoCsidl);
