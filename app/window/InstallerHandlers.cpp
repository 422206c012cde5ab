#include "app/window/InstallerHandlers.h"

#include <windows.h>

#include <optional>

#include "app/steps/InstallationSequence.h"
#include "app/steps/InstallerLog.h"
#include "app/window/InstallerIdentifiers.h"
#include "app/window/WindowSteps.h"
#include "installation/RefusalTexts.h"
#include "runtime/ControlProperties.h"
#include "runtime/FormRuntime.h"
#include "runtime/RuntimeServices.h"
#include "shell/FolderBrowser.h"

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

// The places of the installation that reached the finished page, kept for
// the finish button.
std::optional<InstallationPlaces>& KeptPlaces() {
  static std::optional<InstallationPlaces> places;
  return places;
}

}  // namespace

// A directory without one normal form (a component Windows would trim) is
// refused on this page, before anything is written. Another installation
// running and the product running from there leave the window on it too,
// with nothing written.
void OnInstallClicked() {
  const InstallationOutcome outcome =
      RunInstallation(InstallationDirectory(), InstallerWindowSteps(), InstallerLog());
  switch (outcome.end) {
    case InstallationEnd::kInstalled:
      KeptPlaces() = outcome.places;
      return;
    case InstallationEnd::kNoDirectory:
      ShowInformationBox(kChooseDirectory, MB_ICONINFORMATION, kInformationCaption);
      return;
    case InstallationEnd::kDirectoryRefused:
      ShowInformationBox(kInstallationFailed, MB_ICONERROR, kInformationCaption);
      return;
    case InstallationEnd::kAnotherRuns:
    case InstallationEnd::kProductRuns:
      ShowInformationBox(outcome.end == InstallationEnd::kAnotherRuns ? kAnotherInstallationRunsText
                                                                      : kProductRunsText,
                         MB_ICONINFORMATION, kInformationCaption);
      return;
    case InstallationEnd::kArchiveCopyFailed:
    case InstallationEnd::kUnpackingFailed:
      break;
  }
  // Back to the directory page, where another directory can be tried. A
  // walk that failed after the archive was opened has already passed
  // through page 2 on its final report of 100. Another directory does not
  // help a copy that could not be written: that box names the disk instead.
  SelectPage(kDirectoryPage);
  WriteIntegerProperty(kInstallerWindowId, kProgressBarId, kBarPositionProperty, 0);
  ShowInformationBox(
      outcome.end == InstallationEnd::kArchiveCopyFailed ? kArchiveCopyFailed : kInstallationFailed,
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

// The places of the installation that brought the window to this page; a
// window brought here otherwise has the directory in its path box, which
// cannot change from the progress page on.
void OnFinishClicked() {
  const InstallationPlaces places =
      KeptPlaces() ? *KeptPlaces() : PlacesOfDirectory(InstallationDirectory());
  RunShortcutStep(places, InstallerWindowSteps(), InstallerLog());
  WriteRunEnd(InstallerLog(), 0);
  EndProgram(0);
}
