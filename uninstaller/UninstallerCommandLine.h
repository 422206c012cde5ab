#pragma once
// The uninstaller's command line:
//   /S           remove without asking or showing anything (upper case)
//   /FINISH=n    run as the finishing copy (SelfRemoval.h): n is the
//                inherited handle of the uninstaller that started it
//   /LOG=file    the run's log (installation/RunLog.h), as the installer's
//                /LOG=: one pair of quotes around the path taken off; before
//                /D=
//   /D=folder    with /FINISH=: the product folder, everything after "/D="
//                up to the end of the line, as it is, so it must come last
// The line is cut as text/SwitchLine.h cuts it, the installer's convention;
// other words are ignored. It is the wide one (GetCommandLineW): the folder
// may hold any character of the product folder's path.

#include <cstdint>
#include <optional>
#include <string>

struct UninstallerOptions {
  bool silent = false;
  std::optional<std::uintptr_t> originalProcess;  // /FINISH=n
  std::wstring productFolder;                     // /D= (empty when none)
  std::optional<std::wstring> logPath;            // the last /LOG=, as given
};

// `commandLine` is the whole line, the program's own name first (in double
// quotes, or up to the first space or tab); null reads as the empty line. A
// /FINISH= without a decimal number is no /FINISH=.
UninstallerOptions ParseUninstallerCommandLine(const wchar_t* commandLine);
