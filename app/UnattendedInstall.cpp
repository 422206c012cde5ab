#include "app/UnattendedInstall.h"

#include "archive/ArchiveExtractor.h"

std::int32_t RunUnattendedInstall(const AnsiText& directory, const UnattendedInstallSteps& steps) {
  if (directory.empty())
    return kUnattendedFailed;
  const AnsiText archivePath = steps.temporaryArchivePath();
  const UniqueHandle copy = steps.writeArchiveCopy(archivePath);
  if (!copy)
    return kUnattendedFailed;
  if (steps.extractArchive(archivePath, directory) != kExtractionCompleted)
    return kUnattendedFailed;
  if (!steps.createShortcut(directory))
    return kUnattendedFailed;
  return kUnattendedInstalled;
}
