#include "app/InstallerHandlers.h"

#include "app/InstalledProduct.h"
#include "app/InstallerIdentifiers.h"
#include "runtime/ControlProperties.h"
#include "runtime/FormRuntime.h"
#include "shell/DesktopShortcut.h"
#include "shell/FolderBrowser.h"

void OnInstallClicked() {}

void OnExtractionProgress(std::int32_t percentage) {
  WriteIntegerProperty(kInstallerWindowId, kProgressBarId, kBarPositionProperty, percentage);
  if (percentage == 100) {
    WriteIntegerProperty(kInstallerWindowId, kPageContainerId, kCurrentPageProperty, kFinishedPage);
  }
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
