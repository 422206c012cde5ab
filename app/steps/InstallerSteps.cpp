#include "app/steps/InstallerSteps.h"

#include "app/InstallerScope.h"
#include "app/steps/ArchiveCopy.h"
#include "app/steps/InstallationJournal.h"
#include "app/steps/InstallationSettlement.h"
#include "extraction/ExtractionRecord.h"
#include "installation/InstallationLock.h"
#include "installation/RunningProgram.h"

namespace {

// The product's main executable of the installation there runs now: an
// installation must not start then.
bool InstalledProductIsRunning(const InstallationPlaces& places) {
  return !places.executable.empty() && ProgramIsRunning(places.executable);
}

// The lock of the run's scope, kept for as long as the holder lives.
StepHolder HeldInstallationLock() {
  auto lock = MakeHeld<InstallationLock>(InstallationLock::TryAcquire(InstallerScope()));
  if (!lock->value)
    return nullptr;
  return lock;
}

}  // namespace

InstallationSteps SharedInstallerSteps() {
  InstallationSteps steps;
  steps.takeLock = [] { return HeldInstallationLock(); };
  steps.productIsRunning = &InstalledProductIsRunning;
  steps.temporaryArchivePath = &TemporaryArchivePath;
  steps.writeArchiveCopy = &WriteHeldArchiveCopy;
  steps.startJournal = [](const InstallationPlaces& places, ExtractionRecord& record) {
    return StartInstallationJournal(places, record);
  };
  steps.settleInstallation = [](std::int32_t answer, const InstallationPlaces& places,
                                ExtractionRecord& record) {
    return SettleInstallation(answer, places, record);
  };
  return steps;
}
