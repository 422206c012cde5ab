#include "app/InstallerHandlers.h"

#include <windows.h>

#include "app/InstallPaths.h"
#include "app/InstallationOutcome.h"
#include "app/InstalledProduct.h"
#include "app/InstallerIdentifiers.h"
#include "archive/ExtractionRecord.h"
#include "runtime/ComponentHost.h"
#include "runtime/ControlProperties.h"
#include "runtime/FormRuntime.h"
#include "runtime/RuntimeServices.h"
#include "shell/DesktopShortcut.h"
#include "shell/FolderBrowser.h"
#include "zipcomponent/ExtractionRecording.h"

namespace {

// "请选择安装路径" (choose the installation directory)
constexpr char kChooseDirectory[] = "\xC7\xEB\xD1\xA1\xD4\xF1\xB0\xB2\xD7\xB0\xC2\xB7\xBE\xB6";
// "安装失败，请检查安装路径后重试" (the installation failed; check the
// installation directory and try again)
constexpr char kInstallationFailed[] =
    "\xB0\xB2\xD7\xB0\xCA\xA7\xB0\xDC\xA3\xAC\xC7\xEB\xBC\xEC\xB2\xE9\xB0\xB2\xD7\xB0\xC2\xB7\xBE"
    "\xB6\xBA\xF3\xD6\xD8\xCA\xD4";
// "信息" (information): the caption of both boxes.
constexpr char kInformationCaption[] = "\xD0\xC5\xCF\xA2";

AnsiText InstallationDirectory() {
  return ReadTextProperty(kInstallerWindowId, kPathEditId, kEditTextProperty);
}

void SelectPage(InstallPage page) {
  WriteIntegerProperty(kInstallerWindowId, kPageContainerId, kCurrentPageProperty, page);
}

// Writes the archive copy and unpacks it into the directory the box holds
// then; true only when the copy was written and ExtractArchive answered 1.
// A failed unpacking is undone before this returns.
bool Install(const AnsiText& archivePath) {
  if (!WriteArchiveCopy(archivePath))
    return false;
  const AnsiText directory = InstallationDirectory();
  ExtractionRecord record;
  std::int32_t answer;
  {
    const ExtractionRecording recording(record);
    answer = CallComponentOperation(kInstallerWindowId, kZipComponentId, kExtractArchiveOperation,
                                    {archivePath, directory});
  }
  return SettleInstallation(answer, record);
}

}  // namespace

void OnInstallClicked() {
  if (InstallationDirectory() == "") {
    ShowInformationBox(kChooseDirectory, MB_ICONINFORMATION, kInformationCaption);
    return;
  }
  SelectPage(kProgressPage);
  if (Install(TemporaryArchivePath()))
    return;
  // Back to the directory page, where another directory can be tried. A
  // walk that failed after the archive was opened has already passed
  // through page 2 on its final report of 100.
  SelectPage(kDirectoryPage);
  WriteIntegerProperty(kInstallerWindowId, kProgressBarId, kBarPositionProperty, 0);
  ShowInformationBox(kInstallationFailed, MB_ICONERROR, kInformationCaption);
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
  CreateDesktopShortcut(kProductShortcutName, InstalledExecutablePath(directory));
  EndProgram(0);
}
