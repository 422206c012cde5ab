#pragma once
// The installer's command line, in the usual convention of Windows
// installers:
//   /S        install without a window (upper case: /s is not it)
//   /D=path   the installation directory: everything after "/D=" up to the
//             end of the line, spaces kept, so it must come last; one pair of
//             double quotes around the whole of it is taken off
//             (/D="C:\Program Files\Norvane Apps"), any other quote stays
//   /LOG=file the run's log (installation/RunLog.h): the rest of its word,
//             one pair of quotes around it taken off, so a path with spaces
//             is written /LOG="C:\a b\setup.log"; it must come before /D=,
//             which would take it as part of the directory
// The line is cut as text/SwitchLine.h cuts it; other words are ignored. It
// is read in UTF-16 (GetCommandLineW), so what the process code page cannot
// hold arrives whole; only the directory is converted, to GBK.

#include <optional>
#include <string>

#include "text/ByteBlock.h"

struct InstallerOptions {
  bool silent = false;        // /S was given
  bool hasDirectory = false;  // /D= was given, with a path or without
  AnsiText directory;         // the text after "/D=", unquoted, as GBK (empty when none)
  // False when the directory holds a character that GBK cannot hold: it
  // stands in `directory` as "?" (which no Windows file name holds), and an
  // installation into it is refused rather than made into a look-alike.
  bool directoryInGbk = true;
  // The log's path as given (the last /LOG= when several are), in UTF-16:
  // it is never converted, so it may hold any character.
  std::optional<std::wstring> logPath;
};

// `commandLine` is the whole line as GetCommandLineW gives it, the program's
// own name first (in double quotes, or up to the first space or tab); null
// reads as the empty line.
InstallerOptions ParseInstallerCommandLine(const wchar_t* commandLine);
