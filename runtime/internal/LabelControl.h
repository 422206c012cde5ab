#pragma once
// The runtime's label: a system static control (class "Static", a text
// style), so that the system's accessibility objects and dialog rules take
// it for what it is, a text label; painted by the runtime as a label is
// defined. The static's own drawing (its text greyed when disabled, its
// colours asked of the parent) is never used.

#include <windows.h>

#include "runtime/FormDefinition.h"

inline constexpr wchar_t kLabelClassName[] = L"Static";

// The static styles of a label: text on one line, vertically centred
// (SS_CENTERIMAGE), left-aligned or centred. The runtime's label draws "&"
// as the prefix of an underlined character, as a static without SS_NOPREFIX
// does.
DWORD LabelStyle(TextAlignment alignment);

// Makes a static created with LabelStyle the runtime's label: from now on it
// fills its whole rectangle with the 3-D face colour and draws its text in
// black in its font (WM_SETFONT) with a transparent background, on one line,
// vertically centred, not clipped, aligned as its style says. Text and font
// changes repaint it; everything else it answers as a plain window does
// (DefWindowProcW), but for what the static itself keeps: its dialog code
// (DLGC_STATIC) and its end (WM_NCDESTROY).
void AdoptLabel(HWND label);
