#pragma once
// The installer's command line, in the usual convention of Windows
// installers, every switch name in any case (/s is /S):
//   /S            install without a window
//   /D=path       the installation directory: everything after "/D=" up to
//                 the end of the line, spaces kept, so it must come last; one
//                 pair of double quotes around the whole of it is taken off
//                 (/D="C:\Program Files\Norvane Apps"), any other quote stays
//   /LOG=file     the run's log (installation/RunLog.h): the rest of its
//                 word, one pair of quotes around it taken off, so a path
//                 with spaces is written /LOG="C:\a b\setup.log"; it must
//                 come before /D=, which would take it as part of the
//                 directory
//   /ALLUSERS     install for every user of the machine
//   /CURRENTUSER  install for this user alone (the default)
//   /REPAIR       over an earlier installation, compare every file it
//                 recorded by its content with the archive and rewrite the
//                 ones that differ (with /S or with the window)
//   /? /H /HELP   show the switches and the exit codes in a box
// The line is cut as text/SwitchLine.h cuts it. Every other word is a fault
// of the line (CommandLineFault), as is a switch with a value it does not
// take or without the value it needs: a tool that passes a switch of
// another installer (/VERYSILENT) must learn so, not get an installation
// made in a way it did not ask for. The line is read in UTF-16
// (GetCommandLineW), so what the process code page cannot hold arrives
// whole; only the directory is converted, to GBK.

#include <optional>
#include <string>

#include "text/ByteBlock.h"

// For whom an installation is made.
enum class InstallScope {
  kCurrentUser,  // this user alone: /CURRENTUSER, or neither switch
  kAllUsers,     // every user of the machine: /ALLUSERS
};

// What is wrong with a command line; the first fault found, word by word.
enum class CommandLineFault {
  kNone,
  // A word that is no switch of the installer (/VERYSILENT, a word without
  // "/", a switch in quotes).
  kUnknownSwitch,
  // A switch of the installer with a value it does not take (/S=1), or
  // without the value it needs (/LOG, /LOG=, /D without "="), or a log path
  // that no Windows file name holds (a double quote left in it).
  kMalformedSwitch,
  // /ALLUSERS and /CURRENTUSER both.
  kConflictingScopes,
};

struct InstallerOptions {
  bool silent = false;  // /S was given
  bool help = false;    // /?, /H or /HELP was given
  bool repair = false;  // /REPAIR was given
  InstallScope scope = InstallScope::kCurrentUser;
  bool hasDirectory = false;  // /D= was given, with a path or without
  AnsiText directory;         // the text after "/D=", unquoted, as GBK (empty when none)
  // False when the directory holds a character that GBK cannot hold: it
  // stands in `directory` as "?" (which no Windows file name holds), and an
  // installation into it is refused rather than made into a look-alike.
  bool directoryInGbk = true;
  // The log's path as given (the last good /LOG= when several are), in
  // UTF-16: it is never converted, so it may hold any character.
  std::optional<std::wstring> logPath;
  CommandLineFault fault = CommandLineFault::kNone;
  std::wstring faultyWord;  // the word of the fault, as it stands on the line
};

// `commandLine` is the whole line as GetCommandLineW gives it, the program's
// own name first (in double quotes, or up to the first space or tab); null
// reads as the empty line. Every word is read, a fault or not, so that a
// good /LOG= after a faulty word still names the log that tells the fault.
InstallerOptions ParseInstallerCommandLine(const wchar_t* commandLine);

// The log's line for a faulty command line, UTF-8: "command line: unknown
// switch /VERYSILENT", "command line: malformed switch /LOG", "command line:
// /ALLUSERS and /CURRENTUSER together"; empty when there is no fault.
std::string CommandLineFaultLine(const InstallerOptions& options);
