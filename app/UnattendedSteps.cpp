// The installer's own steps for an unattended run: one home for each rule,
// shared with the buttons.
#include "app/UnattendedInstall.h"

#include "app/InstallPaths.h"
#include "app/InstallationJournal.h"
#include "app/InstallationOutcome.h"
#include "app/InstallationRegistration.h"
#include "app/InstalledProduct.h"
#include "app/InstallerScope.h"
#include "app/PausePoints.h"
#include "archive/ArchiveExtractor.h"
#include "archive/ExtractionRecord.h"
#include "shell/DesktopShortcut.h"

namespace {

// The install button has the ZIP component unpack the copy; the component's
// ExtractArchive is this same extractor with a progress handler that only
// raises ExtractionProgress, whose handler moves the bar and never asks the
// walk to stop. Without a window there is no component control and no bar:
// the extractor runs without a progress handler, and walks, writes, records
// and answers exactly as under the component.
// The journal goes first: without it nothing is unpacked.
std::int32_t ExtractWithoutWindow(const AnsiText& archivePath, const AnsiText& directory,
                                  ExtractionRecord& record) {
  if (!StartInstallationJournal(directory, record))
    return 0;
  KnowEarlierInstallation(directory, record);
  ArchiveExtractor extractor;
  if (PausePointsAsked()) {
    CountWalkPoints(extractor);
    record.folderMoved = FolderMovePausePoints();
    CountMovePoints(record);
  }
  extractor.record = &record;
  return extractor.Extract(archivePath, directory);
}

// The finish button's shortcut: the same name, target and desktop (the
// scope's). The window does
// not look at the shortcut's result, but a deployment tool reads this run's
// exit code: success means the file is there and names the program.
bool CreateProductShortcut(const AnsiText& directory) {
  return CreateVerifiedDesktopShortcut(kProductShortcutName, InstalledExecutablePath(directory),
                                       DesktopFolderCsidl(InstallerScope()));
}

}  // namespace

const UnattendedInstallSteps& InstallerUnattendedSteps() {
  static const UnattendedInstallSteps steps = {
      .productIsRunning = &InstalledProductIsRunning,
      .temporaryArchivePath = &TemporaryArchivePath,
      .writeArchiveCopy = &WriteHeldArchiveCopy,
      .extractArchive = &ExtractWithoutWindow,
      .settleInstallation = &SettleInstallation,
      .createShortcut = &CreateProductShortcut,
  };
  return steps;
}
