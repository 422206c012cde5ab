// Placeholder entry until the installer window lands: shows the product name.
#include <windows.h>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  MessageBoxW(nullptr, L"Norvane", L"Norvane", MB_OK | MB_ICONINFORMATION);
  return 0;
}
