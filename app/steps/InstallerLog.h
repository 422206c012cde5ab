#pragma once
// The installer's run log (/LOG=, installation/RunLog.h): the one log of the
// process, which InstallerMain opens before anything else, and the lines
// both roads (the window's buttons, an unattended run) write into it, one
// per step and its outcome. The log is written a step at a time, never per
// unpacked entry: the unpacking is told by its counts.

#include <cstdint>

#include "installation/RunLog.h"
#include "text/ByteBlock.h"

#include <string>

struct ExtractionRecord;
struct InstallationPlaces;
struct Journal;

// The process's log; closed unless InstallerMain created it.
RunLog& InstallerLog();

// "lock: another Norvane installation or uninstallation runs, nothing
// written" (installation/InstallationLock.h).
void LogLockHeldElsewhere(RunLog& log);

// "program: <the installed Norvane.exe> runs, nothing written"
// (installation/RunningProgram.h), for the installation's places.
void LogProductRunning(RunLog& log, const InstallationPlaces& places);

// "directory: <places.directory>" and "product folder: <where the product
// lands>" (places.productFolder).
void LogDirectory(RunLog& log, const InstallationPlaces& places);

// "archive copy: <path>: written and checked", or on failure "...: not
// written, or not the one written: <the Windows error>" with the thread's
// last error as the failed write or check left it.
void LogArchiveCopy(RunLog& log, const AnsiText& path, bool held);

// "journal: <path>: could not be read, set aside as <aside>; nothing it
// names is taken" (or "...: another folder's, set aside as ..."), or, when
// aside is empty, "...: could not be set aside: <the Windows error>, nothing
// unpacked", with the thread's last error.
void LogJournalSetAside(RunLog& log, const std::wstring& path, bool readable,
                        const std::wstring& aside);
// "journal: <path>: an earlier run's, taken over: N folders, N files, N
// originals, N folders moved aside, N leftovers".
void LogJournalTakenOver(RunLog& log, const std::wstring& path, const Journal& taken);
// "journal: <path>: could not be written: <the Windows error>, nothing
// unpacked".
void LogJournalNotWritten(RunLog& log, const std::wstring& path, unsigned long error);

// The unpacking's answer and what it did, from its record: "unpacking:
// completed", or "unpacking: failed (answer N) at <where it stopped>: <the
// Windows error>" with the error the walk noted in the record,
// then "files created: N, replaced: N; folders created: N"; for a record
// whose journal could not be started (record.journalFailed: nothing was
// unpacked) "unpacking: not started, the journal could not be started"
// alone.
void LogUnpacking(RunLog& log, std::int32_t answer, const ExtractionRecord& record);

// How the installation ended (InstallationSettlement.h): with the answer 1 and
// the installation kept, "registration: Uninstall.exe, Uninstall.dat and
// the Apps entry written" and "installation: kept, the replaced files'
// originals deleted"; with the answer 1 and not kept, "registration:
// failed in <the product folder> (...): <the Windows error>", the error
// SettleInstallation noted in the record, and the undo; any other answer,
// the undo alone, which for a record whose journal could not be started is
// "undo: nothing to undo, nothing was unpacked", and for one whose undo was
// not whole (record.undoNotWhole) "undo: not whole: ...".
void LogSettlement(RunLog& log, std::int32_t answer, bool kept, const InstallationPlaces& places,
                   const ExtractionRecord& record);

// "shortcut: <the .lnk path> to <the program>: written" or "...: not
// written; the installation is kept and complete without it" (a run that
// ends with exit code 0 all the same, UnattendedInstall.h), for
// places.executable.
void LogShortcut(RunLog& log, const InstallationPlaces& places, bool written);
