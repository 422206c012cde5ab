#include "tests/support/FolderPicker.h"

HWND PickerTree(HWND picker) {
  return FindWindowExW(picker, nullptr, L"SysTreeView32", nullptr);
}

HWND WaitForFolderPicker(DWORD processId, DWORD waitMilliseconds) {
  const DWORD start = GetTickCount();
  do {
    HWND candidate = nullptr;
    while ((candidate = FindWindowExW(nullptr, candidate, L"#32770", nullptr)) != nullptr) {
      DWORD owner = 0;
      GetWindowThreadProcessId(candidate, &owner);
      if (owner == processId && IsWindowVisible(candidate) && PickerTree(candidate) != nullptr) {
        return candidate;
      }
    }
    Sleep(25);
  } while (GetTickCount() - start < waitMilliseconds);
  return nullptr;
}

void PressDialogButton(HWND dialog, int buttonId) {
  PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(buttonId, BN_CLICKED),
               reinterpret_cast<LPARAM>(GetDlgItem(dialog, buttonId)));
}
