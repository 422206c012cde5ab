#pragma once
// An installation without a window (/S): what the install button and the
// finish button do, run in a row, ending in an exit code instead of a page.
// The steps come as functions, so that the order and the stops can be
// checked apart from the files they write.

#include <cstdint>

#include "installation/ExitCodes.h"
#include "text/ByteBlock.h"
#include "win/UniqueHandle.h"

struct ExtractionRecord;
class RunLog;

struct UnattendedInstallSteps {
  // Whether the product's program that an installation into directory
  // would replace is running now (installation/RunningProgram.h).
  bool (*productIsRunning)(const AnsiText& directory);
  // The archive copy's path in the temporary directory.
  AnsiText (*temporaryArchivePath)();
  // Writes the archive copy to path and holds it (WriteHeldArchiveCopy); no
  // handle when it was not written or is not the one written.
  UniqueHandle (*writeArchiveCopy)(const AnsiText& path);
  // Unpacks the archive file under directory, recording what it does there
  // in record; ExtractArchive's answer (1 a completed walk, 0 or -1 a
  // failure).
  std::int32_t (*extractArchive)(const AnsiText& archivePath, const AnsiText& directory,
                                 ExtractionRecord& record);
  // Keeps the unpacked installation or undoes it (InstallationOutcome.h);
  // true when kept.
  bool (*settleInstallation)(std::int32_t extractionAnswer, const AnsiText& directory,
                             ExtractionRecord& record);
  // Writes the desktop shortcut to the program installed under directory;
  // false unless afterwards the shortcut file stands on the desktop and
  // names that program.
  bool (*createShortcut)(const AnsiText& directory);
};

// Installs into directory's one normal form (NormalInstallationDirectory:
// absolute, relative to the current directory when relative), which every
// step gets, and answers the exit code (installation/ExitCodes.h). Each
// failure ends the run at once, and nothing after it is done: an empty
// directory or one without a normal form (a component Windows would trim),
// kSetupBadCommandLine (nothing at all is done); the product running from
// there, kSetupProductRunning (nothing is written); an archive copy not
// written or not the one written, kSetupArchiveCopyFailed (nothing is
// unpacked); an answer of the extraction other than 1 or a failed
// registration, the code for the record's failureError (FailureExitCode.h:
// the unpacking undone, no shortcut written). The copy is held from its check
// to the end of the run. kSetupInstalled once the installation is kept,
// whether the shortcut was written or not: the product is installed and
// works, and a missing shortcut is told by the log's line alone, as Windows
// Installer treats a shortcut it cannot create (a warning in the log, the
// installation a success), so that no tool counts a working installation a
// failure. The caller holds the installation lock
// (installation/InstallationLock.h) around the run. Each step and its
// outcome go into `log` (InstallerLog.h); the exit code is the
// caller's to write.
std::int32_t RunUnattendedInstall(const AnsiText& directory, const UnattendedInstallSteps& steps,
                                  RunLog& log);

// The installer's own steps: the running check, the archive copy path and
// write that the install button uses, the ZIP component's extractor, the install button's
// ending, and the finish button's shortcut.
const UnattendedInstallSteps& InstallerUnattendedSteps();
