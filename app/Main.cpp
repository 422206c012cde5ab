// The process entry: the installer takes no arguments.
#include <windows.h>

#include "app/InstallerMain.h"
#include "win/StepTrace.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  MarkStep("the C runtime and the constructors");
  const int exitCode = InstallerMain();
  MarkStep("the installer ended");
  WriteStepTrace();
  return exitCode;
}
