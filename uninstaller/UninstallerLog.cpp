/*
 * Turns the outcome of the uninstaller's steps into run log text, with GBK and wide paths
 * converted to UTF-8. Functions that must convert or look something up return early on a closed
 * log. Those with fixed text call the log directly, also in a run without /LOG=, and so rely on
 * Line and Flush accepting a closed log.
 */
#include "uninstaller/UninstallerLog.h"

#include <string>

#include "installation/ProductFiles.h"
#include "shell/ShellFolders.h"
#include "shell/ShortcutPlan.h"
#include "text/TextConversion.h"

// Each line is built only when the log is open.

void LogProductFolder(RunLog& log, const AnsiText& productFolder) {
  if (log.IsOpen())
    log.Line("product folder: " + Utf8OfGbk(productFolder));
}

void LogLockHeldElsewhere(RunLog& log) {
  log.Line("lock: another Norvane installation or uninstallation runs, nothing removed");
}

void LogProductRunning(RunLog& log, const AnsiText& program) {
  if (log.IsOpen())
    log.Line("program: " + Utf8OfGbk(program) + " runs, nothing removed");
}

void LogQuestion(RunLog& log, bool asked, bool confirmed) {
  // Under /S the caller passes confirmed as true, so asked has to be tested first, or the log
  // would claim an answer nobody gave.
  if (!asked)
    log.Line("question: not asked (/S)");
  else
    log.Line(confirmed ? "question: answered yes" : "question: answered no, nothing removed");
  // Flushed here because the removal starts right after a yes.
  log.Flush();
}

void LogRecord(RunLog& log, const AnsiText& recordPath,
               const std::optional<InstallationRecord>& record) {
  if (!log.IsOpen())
    return;
  if (!record) {
    log.Line("record: " + Utf8OfGbk(recordPath) + ": missing or damaged, nothing removed");
    return;
  }
  // These counts are the record's as read from disk. LogRemoval gets the record with a pending
  // journal's entries added, so its total can be higher.
  log.Line("record: " + Utf8OfGbk(recordPath) + ": " + std::to_string(record->files.size()) +
           " files, " + std::to_string(record->folders.size()) + " folders");
}

void LogPendingJournal(RunLog& log, const std::wstring& path, bool readable) {
  if (!log.IsOpen() || path.empty())
    return;
  log.Line("journal: " + Utf8OfWide(path) +
           (readable ? ": a killed installation's, its entries removed with the record's"
                     : ": could not be read, deleted; nothing it names is taken"));
}

void LogRecordOfAnotherFolder(RunLog& log) {
  log.Line("record: names another folder's installation, nothing removed");
}

void LogRemoval(RunLog& log, const InstallationRecord& record, const RemovalOutcome& removal) {
  if (!log.IsOpen())
    return;
  // With 12 recorded files and 2 left this reads "files removed: 10 of 12, left: 2". The
  // subtraction is unsigned: record must be the one the removal was planned from, journal entries
  // included, or it could wrap.
  const std::size_t left = removal.left.files.size();
  log.Line("files removed: " + std::to_string(record.files.size() - left) + " of " +
           std::to_string(record.files.size()) + ", left: " + std::to_string(left) +
           "; folders left: " + std::to_string(removal.left.folders.size()));
  for (const AnsiText& path : removal.notRemoved)
    log.Line("left: " + Utf8OfGbk(path));
  log.Flush();
}

void LogGivenBack(RunLog& log, const std::wstring& productFolder,
                  const std::vector<GivenBack>& givenBack) {
  if (!log.IsOpen())
    return;
  for (const GivenBack& file : givenBack)
    log.Line((file.beside ? "kept beside: " : "given back: ") + Utf8OfWide(productFolder + file.to) +
             " (found in " + Utf8OfWide(productFolder + file.from) + ", not the product's)");
}

void LogShortcutRemoval(RunLog& log, InstallationScope scope, bool ours, bool removed) {
  if (!log.IsOpen())
    return;
  // Built with the same calls the uninstaller uses for its leftover list, so log and box name the
  // same path.
  const std::string path = Utf8OfGbk(
      ShortcutFilePath(GetSpecialFolderText(0, DesktopFolderCsidl(scope)), kProductShortcutName));
  // Tested before removed, which is false too for a shortcut that is not ours; otherwise a link
  // kept on purpose would read as a failed removal.
  if (!ours)
    log.Line("shortcut: " + path + ": kept, it does not name this installation's Norvane.exe");
  else
    log.Line("shortcut: " + path + (removed ? ": removed" : ": not removed"));
}

void LogAppsEntries(RunLog& log, const AppsEntryRemoval& removal) {
  if (!log.IsOpen())
    return;
  std::string line = "Apps entry: ";
  // The first half tells of this installation's entry, the second of another's. With removed false
  // and only kept set, the line reads "none of this installation's; another installation's kept
  // (...)".
  if (removal.removed)
    line += "removed";
  else if (removal.promoted || removal.kept)
    line += "none of this installation's";
  else
    line += "none there";
  if (removal.promoted)
    line += "; " + Utf8OfGbk(*removal.promoted) + " promoted to the main entry";
  else if (removal.kept)
    line += "; another installation's kept (" + Utf8OfGbk(*removal.kept) + ")";
  log.Line(line);
  for (const AnsiText& dropped : removal.dropped)
    log.Line("Apps entry: dropped " + Utf8OfGbk(dropped) + ": its uninstaller is gone");
}

// The caller logs the Apps entries only after a successful hand-over, so on failure this line
// alone tells that the entry stays.
void LogHandOver(RunLog& log, bool handedOver) {
  log.Line(handedOver ? "finishing copy: started"
                      : "finishing copy: not started, the Apps entry kept");
}
