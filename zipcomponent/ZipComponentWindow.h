#pragma once
// The ZIP component's window object: a child window of the form that holds
// the control. It is never seen in the installer (the control is hidden),
// but it names the control when the component raises an event, and it tells
// the host when it is gone.

#include <windows.h>

#include <cstddef>
#include <cstdint>

#include "protocol/HostProtocol.h"

class ZipComponentWindow {
 public:
  ComponentWindow base;     // first, so the host reaches the HWND through it
  std::uint32_t windowId;   // the window (form) holding the control, as given at creation
  std::uint32_t controlId;  // the control, as given at creation
};
static_assert(sizeof(ZipComponentWindow) == 12);
static_assert(offsetof(ZipComponentWindow, base) == 0);
static_assert(offsetof(ZipComponentWindow, windowId) == 4);
static_assert(offsetof(ZipComponentWindow, controlId) == 8);

// Bitmap resource painted centred in the window when the module carries it.
inline constexpr int kComponentBitmapResource = 104;
// Background of the window's client area.
inline constexpr COLORREF kComponentBackground = RGB(212, 208, 200);
// Added to the style the host gives: WS_CHILD | WS_CLIPSIBLINGS | WS_BORDER.
inline constexpr DWORD kComponentWindowStyleBits = WS_CHILD | WS_CLIPSIBLINGS | WS_BORDER;
static_assert(kComponentWindowStyleBits == 0x44800000);

// Interface 1. Uses the 3rd value (style), the 4th (parent HWND), the 7th to
// 10th (x, y, width, height) and the 11th and 12th (windowId, controlId);
// ignores the others. Answers the new object, or null when it could not be
// allocated or its window not created. The object lives until its window is
// destroyed: then the host is sent ControlDestroyed once and the object
// deletes itself.
ComponentWindow* __stdcall CreateComponentWindow(std::uint32_t, std::uint32_t, std::uint32_t style,
                                                 std::uint32_t parent, std::uint32_t, std::uint32_t,
                                                 std::uint32_t x, std::uint32_t y,
                                                 std::uint32_t width, std::uint32_t height,
                                                 std::uint32_t windowId, std::uint32_t controlId,
                                                 std::uint32_t, std::uint32_t);
