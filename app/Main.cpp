// The process entry: the installer takes no arguments.
#include <windows.h>

#include "app/InstallerMain.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  return InstallerMain();
}
