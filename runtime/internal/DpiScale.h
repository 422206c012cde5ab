#pragma once
// The display scale: window definitions are in units of a 96-DPI screen;
// windows are built in pixels of the system DPI. Both programs declare
// themselves system-DPI-aware in their manifests, so every rectangle and
// metric the system gives them is in those pixels.
//
// One rounding rule both ways: MulDiv (half away from zero). At 96 DPI
// every conversion is the identity, so a definition builds exactly the
// window it describes there. Converting definition units to pixels and back
// gives the units again at every DPI of 96 and above.
//
// The form's outer size is a definition size with the frame and title bar
// of a 96-DPI window included. What scales is its client area: the outer
// size less the 96-DPI frame, times the scale, plus the frame the window has
// at the system DPI (title bar and borders grow by metrics of their own, not
// by the scale).

#include <windows.h>

#include "runtime/FormDefinition.h"

inline constexpr int kDefinitionDpi = 96;

// The system DPI: the screen's LOGPIXELSY (Wine 8 takes it from
// HKCU\Control Panel\Desktop\LogPixels, else from
// HKLM\System\CurrentControlSet\Hardware Profiles\Current\Software\Fonts\LogPixels);
// 96 when the screen cannot be asked.
int SystemDpi();

// Definition units to pixels at dpi, and pixels back to definition units.
int UnitsToPixels(int units, int dpi);
int PixelsToUnits(int pixels, int dpi);

// A form's outer extent along one axis: units and pixels, given the frame's
// extent along that axis at 96 DPI and at dpi (both in pixels).
int OuterUnitsToPixels(int units, int frameAt96, int frameAtDpi, int dpi);
int OuterPixelsToUnits(int pixels, int frameAt96, int frameAtDpi, int dpi);

// A control's rectangle from its definition, in pixels at dpi.
struct PixelRectangle {
  int left;
  int top;
  int width;
  int height;
};
PixelRectangle ControlPixels(const ControlDefinition& definition, int dpi);

// A form's frame (outer size less client size) at 96 DPI and at the DPI it
// is built for, and its outer size both ways.
struct FormFrame {
  SIZE at96;
  SIZE atDpi;
};
SIZE FormOuterPixels(SIZE units, const FormFrame& frame, int dpi);
SIZE FormOuterUnits(SIZE pixels, const FormFrame& frame, int dpi);

// The frame (outer size less client size) a top-level window of these
// styles has at dpi: AdjustWindowRectExForDpi where user32 offers it
// (Windows 10 1607 and later, Wine); else the frame at the system DPI,
// scaled from it to dpi.
SIZE FrameAtDpi(DWORD style, DWORD extendedStyle, int dpi);

// The frame an existing window has: its window rectangle less its client
// rectangle.
SIZE FrameOf(HWND window);
