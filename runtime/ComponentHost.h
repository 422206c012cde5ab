#pragma once
// The host side of the component protocol: the notification routine handed
// to every component library and calling a component's operations.

#include <windows.h>

#include <cstdint>
#include <vector>

#include "protocol/HostProtocol.h"
#include "text/ByteBlock.h"

// The host routine components call:
//   2000 ControlDestroyed (windowId, controlId): forgets the control's object;
//        answers 0.
//   2007 FindControlObject (windowId, controlId): the control's window object
//        while that window and control are loaded and the control's window
//        exists; 0 otherwise.
//   2008 RaiseControlEvent (ControlEventRecord*, 0): calls the handler bound
//        to (windowId, controlId, eventIndex) with argumentCount values (at
//        most five); when it gives a value, sets hasReturnValue to 1 and
//        returnValue to the value; answers 1. Answers 0 and leaves the record
//        alone when no handler is bound or the window is not loaded.
//   Any other code: 0.
std::int32_t __stdcall HostNotification(std::int32_t code, std::uint32_t firstValue,
                                        std::uint32_t secondValue);

// Calls operation operationIndex of the component control (windowId,
// controlId) with cell 0 the control reference (with the kind's type word)
// and one text cell per argument; answers the 32-bit result the operation
// writes into the first 4 bytes of its result cell (0 if it writes none).
// A window that is not loaded, a control that is not a component or an
// operation the kind lacks is a fatal error.
std::int32_t CallComponentOperation(std::uint32_t windowId, std::uint32_t controlId,
                                    std::int32_t operationIndex,
                                    const std::vector<AnsiText>& arguments);
