#pragma once
// Event delivery: finds the handler a window's definition binds to (control,
// event) and calls it at once, on the calling (GUI) thread.

#include <windows.h>

#include <cstdint>

#include "runtime/internal/RuntimeState.h"

// Calls the handler bound to (controlId, eventNumber) with the values. When
// the handler gives a value, *hasValue is set to true and *value to it;
// otherwise both are left as they are. False when no handler is bound.
bool DeliverEvent(const LoadedWindow& window, std::uint32_t controlId, std::int32_t eventNumber,
                  const std::int32_t* values, std::int32_t count, bool* hasValue,
                  std::int32_t* value);

// A click notification from the button window: its event 0, no arguments;
// nothing while the button's page is not current or its visible flag is off.
void DeliverClick(LoadedWindow& window, HWND button);
