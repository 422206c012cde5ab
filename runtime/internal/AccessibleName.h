#pragma once
// A control named after a label of its window (its definition's
// nameLabelId) for the system's accessibility objects, which otherwise name
// an edit box after the static that precedes it in the stacking order
// (whatever page that static is on) or not at all. The control answers the
// question for its client object (WM_GETOBJECT, OBJID_CLIENT) with the
// system's own object for it, named by the label (LabelledAccessible).
// oleacc is loaded from the system folder at the first such question, not
// before, and stays to the process's end.

#include <windows.h>

// Takes over the control's WM_GETOBJECT; everything else goes on to its own
// procedure. The control's GWLP_USERDATA keeps that procedure: for the
// system's controls (buttons, edit boxes, progress bars), which leave it
// unused.
void NameByLabel(HWND control);
