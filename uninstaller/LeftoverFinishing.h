#pragma once
// The uninstaller as the leftover finisher (Uninstall.exe /LEFTOVERS), which
// a kept installation starts and does not wait for (app/steps/LeftoverFinisherStart.h):
// it deletes what the record beside it names as leftovers, in a process of
// its own, so that the installation need not. It shows nothing, takes no
// lock, writes no record and starts no other process.
//
// Only a leftover inside its own folder whose last component is a
// moved-aside name (text/MovedAsideName.h) is deleted, a file or a folder's
// whole tree, never through a link, and a tree checked against the record
// (RemoveLeftover): what the record does not name is given back into the
// new folder, and named in the log (/LOG=) when there is one. Whatever stays (the
// process ended, a file in use) is still an X line of the record, which the
// next installation and the uninstaller delete; they may run while this
// process still deletes the same tree.

#include <cstdint>

#include "installation/RunLog.h"
#include "text/ByteBlock.h"

// productFolder: the uninstaller's own folder, with its final backslash.
// kUninstallDone when every such leftover is gone, kUninstallFailed when
// something stayed or the record could not be read (nobody reads it).
std::int32_t FinishLeftovers(const AnsiText& productFolder, RunLog& log);
