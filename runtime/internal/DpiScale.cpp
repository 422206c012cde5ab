/*
 * Converts lengths, control rectangles and form sizes between definition units and pixels. A
 * form's outer size is taken apart first: the client part is scaled, and the frame part is
 * exchanged for the frame at the other DPI. FrameAtDpi works such a frame out from window styles
 * and FrameOf measures it on an existing window.
 */
#include "runtime/internal/DpiScale.h"

#include "win/GdiScopes.h"

namespace {

using AdjustForDpiRoutine = BOOL(WINAPI*)(RECT*, DWORD, BOOL, DWORD, UINT);

// Looked up at run time, since a static import would keep the program from starting where user32
// lacks the export. GetModuleHandleW adds no reference, so nothing has to be released.
AdjustForDpiRoutine AdjustForDpi() {
  HMODULE user32 = GetModuleHandleW(L"user32.dll");
  if (user32 == nullptr)
    return nullptr;
  return reinterpret_cast<AdjustForDpiRoutine>(
      reinterpret_cast<void*>(GetProcAddress(user32, "AdjustWindowRectExForDpi")));
}

SIZE SizeOf(const RECT& area) {
  return SIZE{area.right - area.left, area.bottom - area.top};
}

}  // namespace

int SystemDpi() {
  const WindowDc screen(nullptr);
  if (!screen)
    return kDefinitionDpi;
  const int dpi = GetDeviceCaps(screen.Get(), LOGPIXELSY);
  return dpi > 0 ? dpi : kDefinitionDpi;
}

int UnitsToPixels(int units, int dpi) {
  // At 120 DPI, 101 units give 126.25, so 126 pixels; PixelsToUnits turns those into 100.8, so 101
  // again.
  return dpi == kDefinitionDpi ? units : MulDiv(units, dpi, kDefinitionDpi);
}

int PixelsToUnits(int pixels, int dpi) {
  return dpi == kDefinitionDpi ? pixels : MulDiv(pixels, kDefinitionDpi, dpi);
}

int OuterUnitsToPixels(int units, int frameAt96, int frameAtDpi, int dpi) {
  if (dpi == kDefinitionDpi)
    return units;
  // With 400 units, a frame of 16 at 96 DPI and of 22 at 144 DPI, this is (400 - 16) * 1.5 + 22 =
  // 598 pixels.
  return UnitsToPixels(units - frameAt96, dpi) + frameAtDpi;
}

int OuterPixelsToUnits(int pixels, int frameAt96, int frameAtDpi, int dpi) {
  if (dpi == kDefinitionDpi)
    return pixels;
  return PixelsToUnits(pixels - frameAtDpi, dpi) + frameAt96;
}

PixelRectangle ControlPixels(const ControlDefinition& definition, int dpi) {
  return PixelRectangle{UnitsToPixels(definition.left, dpi), UnitsToPixels(definition.top, dpi),
                        UnitsToPixels(definition.width, dpi),
                        UnitsToPixels(definition.height, dpi)};
}

SIZE FormOuterPixels(SIZE units, const FormFrame& frame, int dpi) {
  return SIZE{OuterUnitsToPixels(units.cx, frame.at96.cx, frame.atDpi.cx, dpi),
              OuterUnitsToPixels(units.cy, frame.at96.cy, frame.atDpi.cy, dpi)};
}

SIZE FormOuterUnits(SIZE pixels, const FormFrame& frame, int dpi) {
  return SIZE{OuterPixelsToUnits(pixels.cx, frame.at96.cx, frame.atDpi.cx, dpi),
              OuterPixelsToUnits(pixels.cy, frame.at96.cy, frame.atDpi.cy, dpi)};
}

SIZE FrameAtDpi(DWORD style, DWORD extendedStyle, int dpi) {
  // The client rectangle is empty, so what the adjustment adds around it is the frame alone: (-8,
  // -31, 8, 8) means 16 by 39.
  RECT area{0, 0, 0, 0};
  if (AdjustForDpiRoutine adjust = AdjustForDpi()) {
    if (adjust(&area, style, FALSE, extendedStyle, static_cast<UINT>(dpi)))
      return SizeOf(area);
    // Zeroed again so that the fallback starts from an empty client whatever the failed call left
    // behind.
    area = RECT{0, 0, 0, 0};
  }
  AdjustWindowRectEx(&area, style, FALSE, extendedStyle);
  const int systemDpi = SystemDpi();
  const SIZE frame = SizeOf(area);
  return SIZE{MulDiv(frame.cx, dpi, systemDpi), MulDiv(frame.cy, dpi, systemDpi)};
}

SIZE FrameOf(HWND window) {
  RECT outer{}, client{};
  GetWindowRect(window, &outer);
  GetClientRect(window, &client);
  const SIZE outerSize = SizeOf(outer), clientSize = SizeOf(client);
  return SIZE{outerSize.cx - clientSize.cx, outerSize.cy - clientSize.cy};
}
