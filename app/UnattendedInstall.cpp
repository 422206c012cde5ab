#include "app/UnattendedInstall.h"

#include "app/FailureExitCode.h"
#include "archive/ExtractionRecord.h"

std::int32_t RunUnattendedInstall(const AnsiText& directory, const UnattendedInstallSteps& steps) {
  if (directory.empty())
    return kSetupBadCommandLine;
  if (steps.productIsRunning(directory))
    return kSetupProductRunning;
  const AnsiText archivePath = steps.temporaryArchivePath();
  const UniqueHandle copy = steps.writeArchiveCopy(archivePath);
  if (!copy)
    return kSetupArchiveCopyFailed;
  ExtractionRecord record;
  const std::int32_t answer = steps.extractArchive(archivePath, directory, record);
  if (!steps.settleInstallation(answer, directory, record))
    return ExitCodeForFailure(record.failureError);
  if (!steps.createShortcut(directory))
    return kSetupShortcutNotWritten;
  return kSetupInstalled;
}
