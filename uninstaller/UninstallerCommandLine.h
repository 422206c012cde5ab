#pragma once
// The uninstaller's command line:
//   /S               remove without asking or showing anything
//   /FINISH=p,f,d... run as the finishing copy (SelfRemoval.h): the decimal
//                    numbers of the handles it inherited, the uninstaller's
//                    process first, then its file, then the folders to
//                    remove
//   /LEFTOVERS       run as the leftover finisher (LeftoverFinishing.h),
//                    which the installer starts after a kept installation
//   /LOG=file        the run's log (installation/RunLog.h), as the
//                    installer's /LOG=: one pair of quotes around the path
//                    taken off
// The line is cut as text/SwitchLine.h cuts it, the installer's convention,
// and the names are matched as there, in any case (/s is /S); other words (a
// /D= among them) are ignored: the copy is told no names.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct UninstallerOptions {
  bool silent = false;
  std::vector<std::uintptr_t> finishHandles;  // /FINISH= (empty when none)
  bool finishLeftovers = false;               // /LEFTOVERS
  std::optional<std::wstring> logPath;        // the last /LOG=, as given
};

// `commandLine` is the whole line, the program's own name first (in double
// quotes, or up to the first space or tab); null reads as the empty line. A
// /FINISH= with fewer than two numbers, or anything but decimal numbers of
// at most nine digits between its commas, is no /FINISH=.
UninstallerOptions ParseUninstallerCommandLine(const wchar_t* commandLine);
