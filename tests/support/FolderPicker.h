#pragma once
// Finding and answering the shell's folder picker of a process, from another
// thread or another process, as a user's click would.

#include <windows.h>

#include <string>

// A visible dialog (class #32770) of the process holding a tree view: the
// folder picker. Null when none appears in time.
HWND WaitForFolderPicker(DWORD processId, DWORD waitMilliseconds = 20000);

// Presses the dialog's button IDOK or IDCANCEL (posted, as a click's
// notification is).
void PressDialogButton(HWND dialog, int buttonId);

// The picker's tree view.
HWND PickerTree(HWND picker);

// As a click into the tree does: the picker comes to the front and its tree
// takes the keyboard focus (only then does the tree show its selection).
void FocusPickerTree(HWND picker);

// A key pressed in the picker's tree view (WM_KEYDOWN and WM_KEYUP posted
// to it, as the keyboard sends them to the focused tree).
void PressTreeKey(HWND picker, UINT virtualKey);

// Text typed into the tree view, one WM_CHAR per UTF-16 unit: the tree
// selects the next item whose name starts with it.
void TypeInTree(HWND picker, const std::wstring& text);

// Until the picker is gone (answered or closed); false at the deadline.
bool WaitUntilGone(HWND picker, DWORD waitMilliseconds = 10000);
