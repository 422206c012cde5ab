#pragma once
// For whom an installation is made, and so where each of its traces lives:
//
//   scope    Apps entry                     desktop shortcut  journals, lock
//   user     HKCU\...\Uninstall             the user's        %LOCALAPPDATA%\NorvaneSetup,
//                                                             Local\Norvane.Installation
//   machine  HKLM\...\Uninstall, the        the common one    %ProgramData%\NorvaneSetup,
//            32-bit view (KEY_WOW64_32KEY)                    Global\Norvane.Installation
//
// The product folder is wherever the run installs; its default differs too
// (app/DefaultInstallationDirectory.h). A machine installation needs an
// administrator (ScopeAccount.h); the record beside the uninstaller says
// which scope it was made in (RecordFile.h), so that the uninstaller
// removes exactly that scope's traces.

#include <cstdint>

enum class InstallationScope : std::uint8_t {
  kUser,     // the current user's (the default, /CURRENTUSER)
  kMachine,  // every user's of the machine (/ALLUSERS)
};

// "user" or "machine": the word the log and the record use.
const char* ScopeName(InstallationScope scope);

// The shell folder (CSIDL) of the scope's desktop: CSIDL_DESKTOPDIRECTORY,
// or CSIDL_COMMON_DESKTOPDIRECTORY for every user.
std::int32_t DesktopFolderCsidl(InstallationScope scope);

// The shell folder (CSIDL) the scope's journal folder "NorvaneSetup" lies
// in: CSIDL_LOCAL_APPDATA, or CSIDL_COMMON_APPDATA (%ProgramData%), which
// every administrator's run sees.
std::int32_t JournalParentCsidl(InstallationScope scope);
