// The installer's own steps for an unattended run: the shared ones, with the
// unpacking and the shortcut of a run without a window.
#include "app/unattended/UnattendedInstall.h"

#include "app/InstallerScope.h"
#include "app/steps/InstallerSteps.h"
#include "app/steps/PausePoints.h"
#include "extraction/ArchiveExtractor.h"
#include "extraction/ExtractionRecord.h"
#include "installation/ProductFiles.h"
#include "shell/DesktopShortcut.h"

namespace {

// The install button has the ZIP component unpack the copy; the component's
// ExtractArchive is this same extractor with a progress handler that only
// raises ExtractionProgress, whose handler moves the bar and never asks the
// walk to stop. Without a window there is no component control and no bar:
// the extractor runs without a progress handler, and walks, writes, records
// and answers exactly as under the component.
std::int32_t ExtractWithoutWindow(const AnsiText& archivePath, const InstallationPlaces& places,
                                  ExtractionRecord& record) {
  ArchiveExtractor extractor;
  if (PausePointsAsked()) {
    CountWalkPoints(extractor);
    record.folderMoved = FolderMovePausePoints();
    CountMovePoints(record);
  }
  extractor.record = &record;
  return extractor.Extract(archivePath, places.directory);
}

// The finish button's shortcut: the same name, target and desktop (the
// scope's). The window does not look at the shortcut's result, but a
// deployment tool reads this run's exit code: success means the file is
// there and names the program.
bool CreateProductShortcut(const InstallationPlaces& places) {
  return CreateVerifiedDesktopShortcut(kProductShortcutName, places.executable,
                                       DesktopFolderCsidl(InstallerScope()));
}

}  // namespace

const InstallationSteps& InstallerUnattendedSteps() {
  static const InstallationSteps steps = [] {
    InstallationSteps unattended = SharedInstallerSteps();
    unattended.extractArchive = &ExtractWithoutWindow;
    unattended.createShortcut = &CreateProductShortcut;
    return unattended;
  }();
  return steps;
}
