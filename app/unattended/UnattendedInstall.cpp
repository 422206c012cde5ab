#include "app/unattended/UnattendedInstall.h"

#include "app/unattended/FailureExitCode.h"

std::int32_t RunUnattendedInstall(const AnsiText& directory, const InstallationSteps& steps,
                                  RunLog& log) {
  const InstallationOutcome outcome = RunInstallation(directory, steps, log);
  switch (outcome.end) {
    case InstallationEnd::kInstalled:
      RunShortcutStep(outcome.places, steps, log);
      return kSetupInstalled;
    case InstallationEnd::kNoDirectory:
    case InstallationEnd::kDirectoryRefused:
      return kSetupBadCommandLine;
    case InstallationEnd::kAnotherRuns:
      return kSetupAlreadyRunning;
    case InstallationEnd::kProductRuns:
      return kSetupProductRunning;
    case InstallationEnd::kArchiveCopyFailed:
      return kSetupArchiveCopyFailed;
    case InstallationEnd::kUnpackingFailed:
      break;
  }
  return ExitCodeForFailure(outcome.failureError);
}
