#include "app/InstallerHandlers.h"

#include <windows.h>

#include "app/InstallPaths.h"
#include "app/InstallationDirectory.h"
#include "app/InstallationJournal.h"
#include "app/InstallationOutcome.h"
#include "app/InstallationRegistration.h"
#include "app/InstalledProduct.h"
#include "app/InstallerIdentifiers.h"
#include "app/InstallerLog.h"
#include "app/InstallerScope.h"
#include "app/PausePoints.h"
#include "app/SessionEndReason.h"
#include "archive/ExtractionRecord.h"
#include "installation/InstallationLock.h"
#include "installation/RefusalTexts.h"
#include "runtime/ComponentHost.h"
#include "runtime/ControlProperties.h"
#include "runtime/FormRuntime.h"
#include "runtime/RuntimeServices.h"
#include "runtime/SessionEndRefusal.h"
#include "shell/DesktopShortcut.h"
#include "shell/FolderBrowser.h"
#include "win/UniqueHandle.h"
#include "zipcomponent/ExtractionRecording.h"

namespace {

// "请选择安装路径" (choose the installation directory)
constexpr char kChooseDirectory[] = "\xC7\xEB\xD1\xA1\xD4\xF1\xB0\xB2\xD7\xB0\xC2\xB7\xBE\xB6";
// "安装失败，请检查安装路径后重试" (the installation failed; check the
// installation directory and try again)
constexpr char kInstallationFailed[] =
    "\xB0\xB2\xD7\xB0\xCA\xA7\xB0\xDC\xA3\xAC\xC7\xEB\xBC\xEC\xB2\xE9\xB0\xB2\xD7\xB0\xC2\xB7\xBE"
    "\xB6\xBA\xF3\xD6\xD8\xCA\xD4";
// "无法写入临时文件，请检查磁盘空间后重试" (the temporary file cannot be
// written; check the disk space and try again)
constexpr char kArchiveCopyFailed[] =
    "\xCE\xDE\xB7\xA8\xD0\xB4\xC8\xEB\xC1\xD9\xCA\xB1\xCE\xC4\xBC\xFE\xA3\xAC\xC7\xEB"
    "\xBC\xEC\xB2\xE9\xB4\xC5\xC5\xCC\xBF\xD5\xBC\xE4\xBA\xF3\xD6\xD8\xCA\xD4";

AnsiText InstallationDirectory() {
  return ReadTextProperty(kInstallerWindowId, kPathEditId, kEditTextProperty);
}

void SelectPage(InstallPage page) {
  WriteIntegerProperty(kInstallerWindowId, kPageContainerId, kCurrentPageProperty, page);
}

// How an installation ended, and so which box the user sees.
enum class InstallOutcome {
  kInstalled,
  kAnotherRuns,        // another installation or uninstallation holds the lock
  kProductRuns,        // Norvane runs from there: nothing changed
  kArchiveCopyFailed,  // the copy was not written, or is not the one written
  kExtractionFailed,   // ExtractArchive did not answer 1: undone
};

// Holding the installation lock (installation/InstallationLock.h), and only
// while the product does not run from the directory: shows the progress
// page, writes the archive copy and, holding it, unpacks it into directory,
// its journal started first (without one nothing is unpacked). A failed
// unpacking is undone before this returns, and the lock goes with it, before
// any box shows. From the progress page on the session may not end: a
// logoff would stop the process half-way, with nothing undone.
InstallOutcome Install(const AnsiText& archivePath, const AnsiText& directory) {
  RunLog& log = InstallerLog();
  const InstallationLock lock = InstallationLock::TryAcquire(InstallerScope());
  if (!lock) {
    LogLockHeldElsewhere(log);
    return InstallOutcome::kAnotherRuns;
  }
  if (InstalledProductIsRunning(directory)) {
    LogProductRunning(log, directory);
    return InstallOutcome::kProductRuns;
  }
  SelectPage(kProgressPage);
  const SessionEndRefusal refusal(kInstallingReason);
  const UniqueHandle copy = WriteHeldArchiveCopy(archivePath);
  LogArchiveCopy(log, archivePath, copy.Valid());
  if (!copy)
    return InstallOutcome::kArchiveCopyFailed;
  LogDirectory(log, directory);
  ExtractionRecord record;
  std::int32_t answer = 0;
  if (StartInstallationJournal(directory, record)) {
    KnowEarlierInstallation(directory, record);
    const ExtractionRecording recording(record);
    CountComponentWalkPoints();
    answer = CallComponentOperation(kInstallerWindowId, kZipComponentId, kExtractArchiveOperation,
                                    {archivePath, directory});
  }
  LogUnpacking(log, answer, record);
  const bool kept = SettleInstallation(answer, directory, record);
  LogSettlement(log, answer, kept, directory, record);
  if (!kept)
    return InstallOutcome::kExtractionFailed;
  return InstallOutcome::kInstalled;
}

}  // namespace

void OnInstallClicked() {
  const AnsiText typed = InstallationDirectory();
  if (typed == "") {
    ShowInformationBox(kChooseDirectory, MB_ICONINFORMATION, kInformationCaption);
    return;
  }
  // A directory without one normal form (a component Windows would trim)
  // is refused on this page, before anything is written. Otherwise the box
  // shows the form installed into, which the finish button reads back.
  AnsiText directory;
  if (!NormalInstallationDirectory(typed, directory)) {
    InstallerLog().Line("directory: " + Utf8OfGbk(typed) +
                        ": refused: a part ends in a space or a dot, or it has no full GBK path");
    ShowInformationBox(kInstallationFailed, MB_ICONERROR, kInformationCaption);
    return;
  }
  WriteTextProperty(kInstallerWindowId, kPathEditId, kEditTextProperty, directory);
  const InstallOutcome outcome = Install(TemporaryArchivePath(), directory);
  if (outcome == InstallOutcome::kInstalled)
    return;
  // Nothing was started: the window never left the directory page.
  if (outcome == InstallOutcome::kAnotherRuns || outcome == InstallOutcome::kProductRuns) {
    ShowInformationBox(
        outcome == InstallOutcome::kAnotherRuns ? kAnotherInstallationRunsText : kProductRunsText,
        MB_ICONINFORMATION, kInformationCaption);
    return;
  }
  // Back to the directory page, where another directory can be tried. A
  // walk that failed after the archive was opened has already passed
  // through page 2 on its final report of 100. Another directory does not
  // help a copy that could not be written: that box names the disk instead.
  SelectPage(kDirectoryPage);
  WriteIntegerProperty(kInstallerWindowId, kProgressBarId, kBarPositionProperty, 0);
  ShowInformationBox(
      outcome == InstallOutcome::kArchiveCopyFailed ? kArchiveCopyFailed : kInstallationFailed,
      MB_ICONERROR, kInformationCaption);
}

void OnExtractionProgress(std::int32_t percentage) {
  WriteIntegerProperty(kInstallerWindowId, kProgressBarId, kBarPositionProperty, percentage);
  if (percentage == 100)
    SelectPage(kFinishedPage);
}

// The picker has no owner window, so the installer window stays usable while
// it is open: by the time it answers, the user may have closed the window
// (writing to it then would be the runtime's fatal error) or started the
// installation from it (the answer would replace the path being installed
// into). The answer is written only while the window is loaded and still on
// the directory page; otherwise it is dropped. A cancelled picker answers the
// empty text, which clears the box.
void OnBrowseClicked() {
  const AnsiText folder = BrowseForFolderText();
  if (LoadedWindowHandle(kInstallerWindowId) == nullptr) {
    return;
  }
  if (ReadIntegerProperty(kInstallerWindowId, kPageContainerId, kCurrentPageProperty) !=
      kDirectoryPage) {
    return;
  }
  WriteTextProperty(kInstallerWindowId, kPathEditId, kEditTextProperty, folder);
}

// The box cannot change from the progress page on, so it still holds the
// directory that was unpacked into. The shortcut's result is not looked at:
// the program ends with 0 either way.
void OnFinishClicked() {
  const AnsiText directory = ReadTextProperty(kInstallerWindowId, kPathEditId, kEditTextProperty);
  const bool written =
      CreateDesktopShortcut(kProductShortcutName, InstalledExecutablePath(directory), {},
                            std::nullopt, 0, {}, {}, DesktopFolderCsidl(InstallerScope()));
  LogShortcut(InstallerLog(), directory, written);
  WriteRunEnd(InstallerLog(), 0);
  EndProgram(0);
}
