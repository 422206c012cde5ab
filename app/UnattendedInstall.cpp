#include "app/UnattendedInstall.h"

#include "app/FailureExitCode.h"
#include "app/InstallationDirectory.h"
#include "app/InstallerLog.h"
#include "extraction/ExtractionRecord.h"

std::int32_t RunUnattendedInstall(const AnsiText& typedDirectory,
                                  const UnattendedInstallSteps& steps, RunLog& log) {
  AnsiText directory;
  if (typedDirectory.empty()) {
    log.Line("directory: none given");
    return kSetupBadCommandLine;
  }
  if (!NormalInstallationDirectory(typedDirectory, directory)) {
    log.Line("directory: " + Utf8OfGbk(typedDirectory) +
             ": refused: a part ends in a space or a dot, or it has no full GBK path");
    return kSetupBadCommandLine;
  }
  LogDirectory(log, directory);
  if (steps.productIsRunning(directory)) {
    LogProductRunning(log, directory);
    return kSetupProductRunning;
  }
  const AnsiText archivePath = steps.temporaryArchivePath();
  const UniqueHandle copy = steps.writeArchiveCopy(archivePath);
  LogArchiveCopy(log, archivePath, copy.Valid());
  if (!copy)
    return kSetupArchiveCopyFailed;
  ExtractionRecord record;
  const std::int32_t answer = steps.extractArchive(archivePath, directory, record);
  LogUnpacking(log, answer, record);
  const bool kept = steps.settleInstallation(answer, directory, record);
  LogSettlement(log, answer, kept, directory, record);
  if (!kept)
    return ExitCodeForFailure(record.failureError);
  LogShortcut(log, directory, steps.createShortcut(directory));
  return kSetupInstalled;
}
