#pragma once
// Finding and answering the shell's folder picker of a process, from another
// thread or another process, as a user's click would.

#include <windows.h>

// A visible dialog (class #32770) of the process holding a tree view: the
// folder picker. Null when none appears in time.
HWND WaitForFolderPicker(DWORD processId, DWORD waitMilliseconds = 20000);

// Presses the dialog's button IDOK or IDCANCEL (posted, as a click's
// notification is).
void PressDialogButton(HWND dialog, int buttonId);

// The picker's tree view.
HWND PickerTree(HWND picker);
