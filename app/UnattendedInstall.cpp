#include "app/UnattendedInstall.h"

#include "app/InstallationDirectory.h"
#include "archive/ExtractionRecord.h"

std::int32_t RunUnattendedInstall(const AnsiText& typedDirectory,
                                  const UnattendedInstallSteps& steps) {
  AnsiText directory;
  if (!NormalInstallationDirectory(typedDirectory, directory))
    return kUnattendedFailed;
  const AnsiText archivePath = steps.temporaryArchivePath();
  const UniqueHandle copy = steps.writeArchiveCopy(archivePath);
  if (!copy)
    return kUnattendedFailed;
  ExtractionRecord record;
  const std::int32_t answer = steps.extractArchive(archivePath, directory, record);
  if (!steps.settleInstallation(answer, directory, record))
    return kUnattendedFailed;
  if (!steps.createShortcut(directory))
    return kUnattendedFailed;
  return kUnattendedInstalled;
}
