#pragma once
// The window of a component control, made through its kind's interface
// routines while the runtime loads a form.

#include <windows.h>

#include "runtime/internal/RuntimeState.h"

// Creates the component control's window through its kind's interface 1 with
// the fourteen values (style, parent, rectangle, windowId, controlId among
// them), then calls the kind's interfaces 4, 5 and 6 once each (its stored
// settings, none in these definitions; the object now in place; the form
// built), whose answers the host does not need. False when the kind is not
// registered or gives no window.
bool CreateComponentControl(LoadedWindow& window, LoadedControl& control, HWND parent, DWORD style);
