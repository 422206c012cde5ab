#pragma once
// An installation without a window (/S): the installation sequence
// (steps/InstallationSequence.h) and its shortcut step run in a row, ending
// in an exit code instead of a page.

#include <cstdint>

#include "app/steps/InstallationSequence.h"
#include "installation/ExitCodes.h"
#include "text/ByteBlock.h"

class RunLog;

// Installs into directory's one normal form (NormalInstallationDirectory:
// absolute, relative to the current directory when relative), whose places
// every step gets, and answers the exit code (installation/ExitCodes.h).
// Each failure ends the run at once, and nothing after it is done: an empty
// directory or one without a normal form (a component Windows would trim),
// kSetupBadCommandLine (nothing at all is done); the lock held by another
// installation or uninstallation, kSetupAlreadyRunning; the product running
// from there, kSetupProductRunning (nothing is written); an archive copy
// not written or not the one written, kSetupArchiveCopyFailed (nothing is
// unpacked); an answer of the extraction other than 1 or a failed
// registration, the code for the record's failureError (FailureExitCode.h:
// the unpacking undone, no shortcut written). The copy is held from its
// check to the end of the run. kSetupInstalled once the installation is
// kept, whether the shortcut was written or not: the product is installed
// and works, and a missing shortcut is told by the log's line alone, as
// Windows Installer treats a shortcut it cannot create (a warning in the
// log, the installation a success), so that no tool counts a working
// installation a failure. Each step and its outcome go into `log`
// (InstallerLog.h); the exit code is the caller's to write.
std::int32_t RunUnattendedInstall(const AnsiText& directory, const InstallationSteps& steps,
                                  RunLog& log);

// The installer's own steps without a window: the shared ones
// (steps/InstallerSteps.h), the extractor itself for the unpacking, and the
// finish button's shortcut, checked.
const InstallationSteps& InstallerUnattendedSteps();
