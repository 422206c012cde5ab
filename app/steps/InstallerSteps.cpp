#include "app/steps/InstallerSteps.h"

#include "app/InstallerScope.h"
#include "app/steps/ArchiveCopy.h"
#include "app/steps/InstallationJournal.h"
#include "app/steps/InstallationRegistration.h"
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
  // The journal first (it may take over a killed run's record, whose
  // originals the earlier record is read from), then what the earlier
  // installation wrote, for the walk to keep what is already right.
  steps.startJournal = [](const InstallationPlaces& places, ExtractionRecord& record) {
    if (!StartInstallationJournal(places, record))
      return false;
    KnowEarlierInstallation(places, record);
    return true;
  };
  steps.settleInstallation = [](std::int32_t answer, const InstallationPlaces& places,
                                ExtractionRecord& record) {
    return SettleInstallation(answer, places, record);
  };
  return steps;
}
