#pragma once
// The keyboard focus inside a loaded window: the control that gets it when
// the window gains the focus, the one remembered across deactivation, and
// the Tab key moving it among the focusable controls.

#include <windows.h>

#include "runtime/internal/RuntimeState.h"

// The control to focus when none is remembered: visible, enabled, able to take
// the focus (buttons and edit boxes) and with its tab-stop flag; of those the
// lowest tab-order number, and among equal numbers the last in definition
// order. Null when there is none.
HWND PickFocusControl(const LoadedWindow& window);

// On deactivation: remembers the window's control that holds the focus.
void RememberFocus(LoadedWindow& window);

// On activation (or when the window itself receives the focus): gives the
// focus back to the remembered control if it can still take it, otherwise
// to PickFocusControl's choice. With none, an activation leaves the focus on
// the window itself.
void GiveFocusToControl(LoadedWindow& window, bool activation);

// Called by the message loop before dispatching: Tab and Shift+Tab on a
// control of a loaded window move the focus to the next or previous
// focusable control, in the order of PickFocusControl. True when the message
// was used up.
bool RouteKeyboardMessage(const MSG& message);
