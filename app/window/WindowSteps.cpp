#include "app/window/WindowSteps.h"

#include "app/InstallerScope.h"
#include "app/SessionEndReason.h"
#include "app/steps/InstallerSteps.h"
#include "app/steps/PausePoints.h"
#include "app/window/InstallerIdentifiers.h"
#include "extraction/ExtractionRecord.h"
#include "installation/ProductFiles.h"
#include "runtime/ComponentHost.h"
#include "runtime/ControlProperties.h"
#include "runtime/SessionEndRefusal.h"
#include "shell/DesktopShortcut.h"
#include "zipcomponent/LentRecord.h"

namespace {

// The box shows the form installed into, which stays there: the box cannot
// change from the progress page on.
void ShowDirectory(const InstallationPlaces& places) {
  WriteTextProperty(kInstallerWindowId, kPathEditId, kEditTextProperty, places.directory);
}

// From the progress page on the session may not end: a logoff would stop
// the process half-way, with nothing undone.
StepHolder ShowProgressPage() {
  WriteIntegerProperty(kInstallerWindowId, kPageContainerId, kCurrentPageProperty, kProgressPage);
  return MakeHeld<SessionEndRefusal>(kInstallingReason);
}

// The ZIP component's ExtractArchive, recording into record; its progress
// (OnExtractionProgress) moves the bar and shows the finished page on 100.
std::int32_t ExtractThroughComponent(const AnsiText& archivePath, const InstallationPlaces& places,
                                     ExtractionRecord& record) {
  const LentRecord recording(record);
  CountComponentWalkPoints();
  return CallComponentOperation(kInstallerWindowId, kZipComponentId, kExtractArchiveOperation,
                                {archivePath, places.directory});
}

// The shortcut's result is not looked at: the program ends with 0 either
// way.
bool CreateProductShortcut(const InstallationPlaces& places) {
  return CreateDesktopShortcut(kProductShortcutName, places.executable, {}, std::nullopt, 0, {}, {},
                               DesktopFolderCsidl(InstallerScope()));
}

}  // namespace

const InstallationSteps& InstallerWindowSteps() {
  static const InstallationSteps steps = [] {
    InstallationSteps window = SharedInstallerSteps();
    window.placesMade = &ShowDirectory;
    window.beginWriting = &ShowProgressPage;
    window.extractArchive = &ExtractThroughComponent;
    window.createShortcut = &CreateProductShortcut;
    return window;
  }();
  return steps;
}
