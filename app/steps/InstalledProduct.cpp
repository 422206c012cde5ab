#include "app/steps/InstalledProduct.h"

#include "extraction/TargetPath.h"

AnsiText InstalledExecutablePath(const AnsiText& installationDirectory) {
  return LandingPathOf(installationDirectory, kProductExecutableEntry);
}

AnsiText InstalledProductFolder(const AnsiText& installationDirectory) {
  return LandingPathOf(installationDirectory, kProductFolderEntry);
}
