#include "app/UnattendedInstall.h"

namespace {

// ExtractArchive's answer for a completed walk.
constexpr std::int32_t kExtractionSucceeded = 1;

}  // namespace

std::int32_t RunUnattendedInstall(const AnsiText& directory, const UnattendedInstallSteps& steps) {
  if (directory.empty())
    return kUnattendedFailed;
  const AnsiText archivePath = steps.temporaryArchivePath();
  if (!steps.writeArchiveCopy(archivePath))
    return kUnattendedFailed;
  if (steps.extractArchive(archivePath, directory) != kExtractionSucceeded)
    return kUnattendedFailed;
  if (!steps.createShortcut(directory))
    return kUnattendedFailed;
  return kUnattendedInstalled;
}
