#pragma once
// The lines the uninstaller writes into its run log (/LOG=,
// installation/RunLog.h), one per step and its outcome; a line of its own
// only for each file that could not be removed.

#include <optional>
#include <string>
#include <vector>

#include "installation/AppsEntries.h"
#include "installation/InstallationRecord.h"
#include "installation/RunLog.h"
#include "text/ByteBlock.h"
#include "uninstaller/RecordedRemoval.h"

// "product folder: <folder>".
void LogProductFolder(RunLog& log, const AnsiText& productFolder);

// "lock: another Norvane installation or uninstallation runs, nothing
// removed" (installation/InstallationLock.h).
void LogLockHeldElsewhere(RunLog& log);

// "program: <Norvane.exe> runs, nothing removed"
// (installation/RunningProgram.h).
void LogProductRunning(RunLog& log, const AnsiText& program);

// "question: not asked (/S)", "question: answered yes" or "question:
// answered no, nothing removed".
void LogQuestion(RunLog& log, bool asked, bool confirmed);

// "record: <path>: N files, N folders", or "record: <path>: missing or
// damaged, nothing removed".
void LogRecord(RunLog& log, const AnsiText& recordPath,
               const std::optional<InstallationRecord>& record);

// "record: names another folder's installation, nothing removed".
void LogRecordOfAnotherFolder(RunLog& log);

// "journal: <path>: a killed installation's, its entries removed with the
// record's", or "journal: <path>: could not be read, deleted; nothing it
// names is taken"; nothing when path is empty (no journal of this folder).
void LogPendingJournal(RunLog& log, const std::wstring& path, bool readable);

// "files removed: N of N, left: N; folders left: N" (of the record's files,
// those a second run would still remove, and the recorded folders that
// still stand), then "left: <path>" for each thing the removal names as not
// removed.
void LogRemoval(RunLog& log, const InstallationRecord& record, const RemovalOutcome& removal);

// "given back: <path> (found in <path>, not the product's)", or "kept
// beside: ..." when its own name was taken, for each file of a moved-aside
// tree given back (paths below productFolder, which ends in a backslash).
void LogGivenBack(RunLog& log, const std::wstring& productFolder,
                  const std::vector<GivenBack>& givenBack);

// "shortcut: <the .lnk path on the scope's desktop>: removed", "...: not
// removed" or "...: kept, it does not name this installation's Norvane.exe".
void LogShortcutRemoval(RunLog& log, InstallationScope scope, bool ours, bool removed);

// What the removal did to the Apps entries (installation/AppsEntries.h):
// "Apps entry: removed" (this installation's), "Apps entry: none of this
// installation's" or, with no entry left either, "Apps entry: none there";
// followed by "; <location> promoted to the main entry" or "; another
// installation's kept (<location>)" when the main entry is another
// installation's now. Then "Apps entry: dropped <location>: its uninstaller
// is gone" for each entry dropped.
void LogAppsEntries(RunLog& log, const AppsEntryRemoval& removal);

// "finishing copy: started" or "finishing copy: not started, the Apps entry
// kept".
void LogHandOver(RunLog& log, bool handedOver);
