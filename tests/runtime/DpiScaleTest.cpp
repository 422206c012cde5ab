// The display scale's one rule: definition units to pixels and back with
// MulDiv, the identity at 96 DPI, and a form's outer size through its client
// area and the frames at 96 DPI and at the DPI.
#include <windows.h>

#include <gtest/gtest.h>

#include "runtime/internal/DpiScale.h"

namespace {

TEST(DpiScale, UnitsBecomePixelsByMulDivAndComeBackWhole) {
  const struct {
    int units;
    int dpi;
    int pixels;
  } cases[] = {
      {0, 144, 0},     {103, 96, 103},  {103, 120, 129},  // 128.75
      {103, 144, 155},                                    // 154.5: half away from zero
      {103, 192, 206}, {225, 144, 338}, {-5, 144, -8},    // -7.5
      {1, 120, 1},     {20, 120, 25},   {48, 144, 72},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.units << " at " << c.dpi);
    EXPECT_EQ(UnitsToPixels(c.units, c.dpi), c.pixels);
    EXPECT_EQ(PixelsToUnits(c.pixels, c.dpi), c.units);
  }
}

TEST(DpiScale, EveryUnitComesBackFromItsPixelsAtEveryDpiFrom96) {
  for (int dpi : {96, 108, 120, 144, 168, 192, 288}) {
    for (int units = -400; units <= 2000; ++units) {
      ASSERT_EQ(PixelsToUnits(UnitsToPixels(units, dpi), dpi), units) << units << " at " << dpi;
    }
  }
}

// The installer's 380 x 250 window: a 3-pixel frame on each side and a
// 19-pixel title bar at 96 DPI (6 x 25), 28 pixels at 144 DPI (6 x 34).
TEST(DpiScale, TheOuterSizeScalesTheClientAreaAndTakesTheFrameOfTheDpi) {
  const struct {
    int units;
    int frameAt96;
    int frameAtDpi;
    int dpi;
    int pixels;
  } cases[] = {
      {380, 6, 6, 96, 380},    {250, 25, 25, 96, 250},
      {250, 25, 40, 96, 250},   // at 96 DPI the definition as it stands
      {380, 6, 6, 144, 567},    // 374 x 1.5 + 6
      {250, 25, 34, 144, 372},  // 225 x 1.5 = 337.5 -> 338, + 34
      {380, 6, 6, 192, 754},   {250, 25, 44, 192, 494},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.units << " at " << c.dpi);
    EXPECT_EQ(OuterUnitsToPixels(c.units, c.frameAt96, c.frameAtDpi, c.dpi), c.pixels);
    EXPECT_EQ(OuterPixelsToUnits(c.pixels, c.frameAt96, c.frameAtDpi, c.dpi), c.units);
  }
  const FormFrame frame{{6, 25}, {6, 34}};
  const SIZE pixels = FormOuterPixels({380, 250}, frame, 144);
  EXPECT_EQ(pixels.cx, 567);
  EXPECT_EQ(pixels.cy, 372);
  const SIZE units = FormOuterUnits(pixels, frame, 144);
  EXPECT_EQ(units.cx, 380);
  EXPECT_EQ(units.cy, 250);
}

TEST(DpiScale, AControlsRectangleIsEachFieldScaled) {
  ControlDefinition definition{};
  definition.left = 293;
  definition.top = 95;
  definition.width = 48;
  definition.height = 24;
  const PixelRectangle at96 = ControlPixels(definition, 96);
  EXPECT_EQ(at96.left, 293);
  EXPECT_EQ(at96.top, 95);
  EXPECT_EQ(at96.width, 48);
  EXPECT_EQ(at96.height, 24);
  const PixelRectangle at120 = ControlPixels(definition, 120);
  EXPECT_EQ(at120.left, 366);  // 366.25
  EXPECT_EQ(at120.top, 119);   // 118.75
  EXPECT_EQ(at120.width, 60);
  EXPECT_EQ(at120.height, 30);
}

// This process's frame of the form's styles at 96 DPI is the one a window of
// them gets here (the test prefix runs at 96 DPI).
TEST(DpiScale, TheFrameAt96DpiIsTheOneAWindowGetsAt96Dpi) {
  ASSERT_EQ(SystemDpi(), 96);
  const DWORD style = WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
  const SIZE frame = FrameAtDpi(style, 0, 96);
  HWND window = CreateWindowExW(0, L"STATIC", L"", style, 0, 0, 380, 250, nullptr, nullptr,
                                GetModuleHandleW(nullptr), nullptr);
  ASSERT_NE(window, nullptr);
  const SIZE real = FrameOf(window);
  DestroyWindow(window);
  EXPECT_EQ(frame.cx, real.cx);
  EXPECT_EQ(frame.cy, real.cy);
}

}  // namespace
