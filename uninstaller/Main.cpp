// The process entry of the uninstaller.
#include <windows.h>

#include "uninstaller/UninstallerMain.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  return UninstallerMain();
}
