#include "app/steps/InstallerLog.h"

#include <windows.h>

#include <string>

#include "app/steps/InstallationPlaces.h"
#include "app/steps/InstalledProduct.h"
#include "app/InstallerScope.h"
#include "extraction/ArchiveExtractor.h"
#include "extraction/ExtractionRecord.h"
#include "installation/JournalFile.h"
#include "shell/ShellFolders.h"
#include "shell/ShortcutPlan.h"

// Each line is built only when the log is open: without /LOG= the run pays
// for none of it.

RunLog& InstallerLog() {
  static RunLog log;
  return log;
}

void LogLockHeldElsewhere(RunLog& log) {
  log.Line("lock: another Norvane installation or uninstallation runs, nothing written");
}

void LogProductRunning(RunLog& log, const InstallationPlaces& places) {
  if (log.IsOpen())
    log.Line("program: " + Utf8OfGbk(places.executable) + " runs, nothing written");
}

void LogDirectory(RunLog& log, const InstallationPlaces& places) {
  if (!log.IsOpen())
    return;
  log.Line("directory: " + Utf8OfGbk(places.directory));
  log.Line("product folder: " + Utf8OfGbk(places.productFolder));
}

void LogArchiveCopy(RunLog& log, const AnsiText& path, bool held) {
  if (!log.IsOpen())
    return;
  if (held)
    log.Line("archive copy: " + Utf8OfGbk(path) + ": written and checked");
  else
    log.Line("archive copy: " + Utf8OfGbk(path) +
             ": not written, or not the one written: " + WindowsErrorText(GetLastError()));
  log.Flush();
}

namespace {

// "link: <path>: ..." when a link stopped the run.
void LogLinkMet(RunLog& log, const ExtractionRecord& record) {
  if (!record.linkMet.empty())
    log.Line("link: " + Utf8OfGbk(record.linkMet) +
             ": a link, or behind one, left as it is: nothing moved, replaced or deleted "
             "through it");
}

}  // namespace

void LogJournalSetAside(RunLog& log, const std::wstring& path, bool readable,
                        const std::wstring& aside) {
  if (!log.IsOpen())
    return;
  const std::string head =
      "journal: " + Utf8OfWide(path) + (readable ? ": another folder's" : ": could not be read");
  if (aside.empty())
    log.Line(head + ", could not be set aside: " + WindowsErrorText(GetLastError()) +
             ", nothing unpacked");
  else
    log.Line(head + ", set aside as " + Utf8OfWide(aside) + "; nothing it names is taken");
}

void LogJournalTakenOver(RunLog& log, const std::wstring& path, const Journal& taken) {
  if (!log.IsOpen())
    return;
  log.Line("journal: " + Utf8OfWide(path) +
           ": an earlier run's, taken over: " + std::to_string(taken.folders.size()) +
           " folders, " + std::to_string(taken.files.size()) + " files, " +
           std::to_string(taken.movedAside.size()) + " originals, " +
           std::to_string(taken.foldersMovedAside.size()) + " folders moved aside, " +
           std::to_string(taken.leftovers.size()) + " leftovers");
}

void LogJournalNotWritten(RunLog& log, const std::wstring& path, unsigned long error) {
  if (log.IsOpen())
    log.Line("journal: " + Utf8OfWide(path) + ": could not be written: " + WindowsErrorText(error) +
             ", nothing unpacked");
}

void LogUnpacking(RunLog& log, std::int32_t answer, const ExtractionRecord& record) {
  if (!log.IsOpen())
    return;
  if (record.journalFailed) {
    log.Line("unpacking: not started, the journal could not be started");
    return;
  }
  if (answer == kExtractionCompleted) {
    log.Line("unpacking: completed");
  } else {
    std::string line = "unpacking: failed (answer " + std::to_string(answer) + ")";
    if (!record.failurePath.empty())
      line += " at " + Utf8OfGbk(record.failurePath) + ": " + WindowsErrorText(record.failureError);
    log.Line(line);
  }
  LogLinkMet(log, record);
  log.Line("files created: " + std::to_string(record.createdFiles.size()) +
           ", replaced: " + std::to_string(record.replacedFiles.size()) +
           "; folders created: " + std::to_string(record.createdFolders.size()));
}

void LogSettlement(RunLog& log, std::int32_t answer, bool kept, const InstallationPlaces& places,
                   const ExtractionRecord& record) {
  if (!log.IsOpen())
    return;
  if (kept) {
    log.Line("registration: Uninstall.exe, Uninstall.dat and the Apps entry written");
    log.Line("installation: kept, the replaced files' originals deleted");
    for (const GivenBackFile& file : record.givenBack)
      log.Line((file.beside ? "kept beside: " : "given back: ") + Utf8OfGbk(file.to) +
               " (found in " + Utf8OfGbk(file.from) + ", not the product's)");
  } else {
    if (answer == kExtractionCompleted) {
      log.Line("registration: failed in " + Utf8OfGbk(places.productFolder) +
               " (Uninstall.exe, Uninstall.dat or the Apps entry): " +
               WindowsErrorText(record.failureError));
      LogLinkMet(log, record);
    }
    if (record.journalFailed)
      log.Line("undo: nothing to undo, nothing was unpacked");
    else if (record.undoNotWhole)
      log.Line(
          "undo: not whole: what could not be removed or put back stays, named by the "
          "journal for the next installation");
    else
      log.Line("undo: the created files and folders removed, the replaced files put back");
  }
  log.Flush();
}

void LogShortcut(RunLog& log, const InstallationPlaces& places, bool written) {
  if (!log.IsOpen())
    return;
  log.Line(
      "shortcut: " +
      Utf8OfGbk(ShortcutFilePath(GetSpecialFolderText(0, DesktopFolderCsidl(InstallerScope())),
                                 kProductShortcutName)) +
      " to " + Utf8OfGbk(places.executable) +
      (written ? ": written" : ": not written; the installation is kept and complete without it"));
}
