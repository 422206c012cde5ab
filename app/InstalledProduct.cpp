#include "app/InstalledProduct.h"

#include "extraction/TargetPath.h"
#include "installation/RunningProgram.h"

AnsiText InstalledExecutablePath(const AnsiText& installationDirectory) {
  return LandingPathOf(installationDirectory, kProductExecutableEntry);
}

AnsiText InstalledProductFolder(const AnsiText& installationDirectory) {
  return LandingPathOf(installationDirectory, kProductFolderEntry);
}

bool InstalledProductIsRunning(const AnsiText& installationDirectory) {
  const AnsiText program = InstalledExecutablePath(installationDirectory);
  // An empty path, one that could not be formed, counts as not running.
  return !program.empty() && ProgramIsRunning(program);
}
