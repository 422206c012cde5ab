#pragma once
// The form runtime's life cycle: start-up, loading windows from their
// definitions, the message loop and the shut-down (EndProgram; a fatal
// error, internal/FatalError.h, runs the same shut-down). Everything runs on
// the one GUI thread.

#include <windows.h>

#include <cstdint>

#include "runtime/FormDefinition.h"
#include "runtime/RegisteredComponentKind.h"

struct RuntimeSetup {
  const WindowDefinition* const* windows;  // the program's window definitions
  std::int32_t windowCount;
  const RegisteredComponentKind* components;
  std::int32_t componentCount;
};

// Start-up for a run that shows no window: takes the process heap, makes
// running out of memory and the other fatal errors end the program through
// the runtime's box (internal/FatalError.h) and its shut-down, and sets the
// current directory to the folder of the executable. Nothing else: no OLE,
// no common controls, no window class, no window, no component kind; such a
// run loads no window. A second call does nothing.
void InitializeWindowlessRuntime();

// Start-up: InitializeWindowlessRuntime's work, then initialises OLE on
// this thread (once per process), reads the definitions (none is a fatal
// error), readies the component kinds (each kind's libraryNotify gets code 1
// with the host routine), registers the window classes and creates the
// runtime's hidden window. A second call does nothing.
void InitializeRuntime(const RuntimeSetup& setup);

// Builds the window (windowId, componentId) from its definition, without
// owner and not modal, shows it and returns its handle; null when there is no
// such definition or the window cannot be created. A control that cannot be
// created is a fatal error. A window that is already loaded is not built
// again: its handle is returned.
HWND LoadWindow(std::uint32_t windowId, std::uint32_t componentId);

// The message loop: sets the started flag; returns 0 at once when no window
// is loaded; otherwise retrieves and dispatches messages, running the idle
// routine whenever the queue is empty, until the quit message, whose code it
// returns. The quit message is posted when the last loaded window is
// destroyed after the loop started.
int RunMessageLoop();

// Called whenever the message loop finds the queue empty (null: none).
void SetIdleRoutine(void (*routine)());

// Shut-down: tells the component kinds that the program ends, destroys the
// hidden window and uninitialises OLE. Only the first call does anything.
// The common controls, the one library the runtime loads, stay loaded to the
// process's end: windows built from their classes may outlive the shut-down.
void ShutDownRuntime();

// Shuts the runtime down and ends the process with exitCode at once.
[[noreturn]] void EndProgram(std::int32_t exitCode);

// Inspection: the loaded window's handle, or a control's window handle;
// null when not loaded or not created.
HWND LoadedWindowHandle(std::uint32_t windowId);
HWND ControlHandle(std::uint32_t windowId, std::uint32_t controlId);
