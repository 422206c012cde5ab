/*
 * Drives another process's folder picker by finding its window and sending it input.
 * WaitForFolderPicker yields the handle that the other functions work on, and those that need the
 * tree view look it up afresh through PickerTree. Keys, text and button presses are posted, so the
 * calls return before the picker has handled them; WaitUntilGone then tells whether an answer
 * closed it.
 */
#include "tests/support/FolderPicker.h"

HWND PickerTree(HWND picker) {
  return FindWindowExW(picker, nullptr, L"SysTreeView32", nullptr);
}

// Searches at least once, even with a wait of 0. The unsigned tick difference stays right when
// GetTickCount wraps.
HWND WaitForFolderPicker(DWORD processId, DWORD waitMilliseconds) {
  const DWORD start = GetTickCount();
  do {
    HWND candidate = nullptr;
    // Passing the last candidate resumes the search behind it, so other dialogs are stepped over.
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

void FocusPickerTree(HWND picker) {
  // The focus is per input queue: joined to the picker's for the moment, this
  // thread may set it on the picker's windows.
  const DWORD pickerThread = GetWindowThreadProcessId(picker, nullptr);
  const BOOL attached = AttachThreadInput(GetCurrentThreadId(), pickerThread, TRUE);
  SetForegroundWindow(picker);
  SetFocus(PickerTree(picker));
  if (attached) {
    AttachThreadInput(GetCurrentThreadId(), pickerThread, FALSE);
  }
}

void PressTreeKey(HWND picker, UINT virtualKey) {
  HWND tree = PickerTree(picker);
  const UINT scanCode = MapVirtualKeyW(virtualKey, MAPVK_VK_TO_VSC);
  // Bits 0-15 hold the repeat count, bits 16-23 the scan code; 0xC0000000 marks a release of a key
  // that was down. Scan code 0x50 gives 0x00500001, then 0xC0500001.
  PostMessageW(tree, WM_KEYDOWN, virtualKey, 1 | (scanCode << 16));
  PostMessageW(tree, WM_KEYUP, virtualKey, 1 | (scanCode << 16) | 0xC0000000);
}

void TypeInTree(HWND picker, const std::wstring& text) {
  HWND tree = PickerTree(picker);
  for (wchar_t unit : text) {
    PostMessageW(tree, WM_CHAR, unit, 1);
  }
}

bool WaitUntilGone(HWND picker, DWORD waitMilliseconds) {
  const DWORD start = GetTickCount();
  while (IsWindow(picker) && IsWindowVisible(picker)) {
    if (GetTickCount() - start >= waitMilliseconds) {
      return false;
    }
    Sleep(20);
  }
  return true;
}
