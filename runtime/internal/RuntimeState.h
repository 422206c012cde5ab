#pragma once
// The runtime's process-wide state: the definitions and component kinds it
// was given, the loaded windows, and the flags of its life cycle. Internal to
// runtime/; programs use the headers in runtime/ itself.

#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "protocol/HostProtocol.h"
#include "runtime/FormDefinition.h"
#include "runtime/RegisteredComponentKind.h"
#include "win/ComScopes.h"
#include "win/GdiScopes.h"
#include "win/LoadedLibrary.h"

struct LoadedControl {
  const ControlDefinition* definition;
  HWND handle;                          // null once destroyed
  const RegisteredComponentKind* kind;  // kComponent only
  ComponentWindow* componentObject;     // kComponent only; null once destroyed
  bool visibleFlag;                     // property 5
  bool disabledFlag;                    // property 6
  std::int32_t cursor;                  // property 7
  std::string tag;                      // property 4
  std::int32_t barPosition;             // kProgressBar: property 13, 0 to 32767
  std::int32_t currentPage;             // kTabContainer: property 12
};

struct LoadedWindow {
  const WindowDefinition* definition;
  HWND handle;
  std::vector<LoadedControl> controls;  // in definition order
  HWND rememberedFocus;                 // the control that had the focus at deactivation
  HFONT font;                           // WM_SETFONT's font, answered by WM_GETFONT
  int dpi;  // the DPI its rectangles were built for (internal/DpiScale.h)
};

struct RuntimeState {
  HANDLE heap = nullptr;         // the process heap: the runtime's own records live there
  bool servicesStarted = false;  // InitializeWindowlessRuntime ran (InitializeRuntime runs it)
  bool initialized = false;      // InitializeRuntime ran
  // oleacc from the system folder, loaded at the first question of an
  // accessibility program (AccessibleName.h), for the process's life. Ahead
  // of ole: the objects it made are released when OLE is uninitialised,
  // which must find its code still there.
  LoadedLibrary accessibility;
  std::optional<OleInitialization> ole;  // from start-up to shut-down
  bool started = false;                  // the message loop was entered
  bool shutDown = false;
  HWND hiddenWindow = nullptr;   // the runtime's own hidden top-level window
  GdiObject<HFONT> formFont;     // made by FormFont when the stock font will not do
  LoadedLibrary commonControls;  // comctl32 from the system folder, for the process's life
  std::vector<const WindowDefinition*> windows;
  std::vector<RegisteredComponentKind> components;
  std::vector<LoadedWindow*> loaded;
  void (*idleRoutine)() = nullptr;
  // SessionEndRefusal objects alive: above 0, WM_QUERYENDSESSION is refused.
  std::int32_t sessionEndRefusals = 0;
};

RuntimeState& Runtime();

// Lookups: null when there is no such loaded window or control.
LoadedWindow* FindLoadedWindow(std::uint32_t windowId);
LoadedWindow* FindLoadedWindowByHandle(HWND handle);
LoadedControl* FindControl(LoadedWindow& window, std::uint32_t controlId);
LoadedControl* FindControlByHandle(LoadedWindow& window, HWND handle);

// The same, a missing window or control being a fatal error.
LoadedWindow& RequireLoadedWindow(std::uint32_t windowId);
LoadedControl& RequireControl(LoadedWindow& window, std::uint32_t controlId);

// A record of the runtime's own in the process heap; a failed allocation is
// the fatal error of memory exhaustion.
LoadedWindow* NewLoadedWindow();
void DeleteLoadedWindow(LoadedWindow* window);

// The font of every form and control: the system's default GUI font. The
// forms' texts are GBK; where that font's character set is not GB2312 (a
// system whose ANSI code page is not 936) its face has no Chinese glyphs, so
// the runtime makes the same font with the GB2312 character set once, and the
// font mapper picks a face that has them. The system makes its stock fonts for the
// system DPI (under Wine 8 in the Chinese locale the default GUI font is
// -12 pixels high at 96 DPI, -15 at 120, -18 at 144, -24 at 192), the DPI
// the forms are built for, so both are at that DPI as they are.
HFONT FormFont();

// The runtime's own texts (its window class names, its messages) and the
// form's GBK texts as the wide window functions take them.
std::wstring FormText(const char* gbkText);
