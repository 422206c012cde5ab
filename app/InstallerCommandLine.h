#pragma once
// The installer's command line, in the usual convention of Windows
// installers:
//   /S        install without a window (upper case: /s is not it)
//   /D=path   the installation directory: everything after "/D=" up to the
//             end of the line, as it is (no quotes, spaces kept), so it must
//             come last
// Words are separated by spaces and tabs; words other than these two are
// ignored. Neither byte is ever part of a GBK character, so the line is cut
// byte by byte.

#include "text/ByteBlock.h"

struct InstallerOptions {
  bool silent = false;        // /S was given
  bool hasDirectory = false;  // /D= was given, with a path or without
  AnsiText directory;         // the text after "/D=" (empty when none)
};

// `commandLine` is the whole line as GetCommandLineA gives it, the program's
// own name first (in double quotes, or up to the first space or tab); null
// reads as the empty line.
InstallerOptions ParseInstallerCommandLine(const char* commandLine);
