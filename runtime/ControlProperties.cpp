/*
 * Reads and writes the numbered properties of loaded windows and their controls. Each entry point
 * finds the window, then tells the window's own component from an ordinary control, because the
 * two offer different numbers and keep their state differently. Placements go through PlacementOf
 * and WritePlacement, which convert between pixels and definition units at the window's DPI. Most
 * other control properties live in LoadedControl, and writes update that record before the Windows
 * control follows. Whatever matches no case ends in NoSuchProperty, which does not return.
 */
#include "runtime/ControlProperties.h"

#include <string>

#include "runtime/internal/DpiScale.h"
#include "runtime/internal/FatalError.h"
#include "runtime/internal/PageSelection.h"
#include "runtime/internal/RuntimeState.h"
#include "text/TextConversion.h"

namespace {

// "属性不可用" (the property is not available)
constexpr char kNoSuchProperty[] = "\xCA\xF4\xD0\xD4\xB2\xBB\xBF\xC9\xD3\xC3";

[[noreturn]] void NoSuchProperty() {
  FatalRuntimeError(kNoSuchProperty);
}

// The window itself is addressed as a control whose id is the definition's componentId. This is
// tested before RequireControl, so that id is never looked up among the controls.
bool IsOwnComponent(const LoadedWindow& window, std::uint32_t controlId) {
  return window.definition->componentId == controlId;
}

// A placement as properties 0 to 3 give it, in definition units (96-DPI
// units, internal/DpiScale.h): a control's from its parent's client corner,
// the window's own on the screen, its size the outer one of a 96-DPI frame.
struct Placement {
  int left;
  int top;
  int width;
  int height;
};

// Pairs the frame at 96 DPI with the frame the window has now, both for its current styles. A
// form's outer size needs both, since its frame is converted apart from the area inside it.
FormFrame FrameOfForm(HWND handle) {
  const auto style = static_cast<DWORD>(GetWindowLongPtrW(handle, GWL_STYLE));
  const auto extendedStyle = static_cast<DWORD>(GetWindowLongPtrW(handle, GWL_EXSTYLE));
  return FormFrame{FrameAtDpi(style, extendedStyle, kDefinitionDpi), FrameOf(handle)};
}

// Screen pixels are first mapped to the parent's client area for a control, then converted to
// units. At 144 DPI a control 150 pixels wide reads as 100. A top-level window skips the mapping,
// and its size goes through FormOuterUnits.
Placement PlacementOf(HWND handle, bool topLevel, int dpi) {
  RECT area{};
  GetWindowRect(handle, &area);
  if (!topLevel)
    MapWindowPoints(nullptr, GetParent(handle), reinterpret_cast<POINT*>(&area), 2);
  const SIZE pixels{area.right - area.left, area.bottom - area.top};
  const SIZE size = topLevel ? FormOuterUnits(pixels, FrameOfForm(handle), dpi)
                             : SIZE{PixelsToUnits(pixels.cx, dpi), PixelsToUnits(pixels.cy, dpi)};
  return Placement{PixelsToUnits(area.left, dpi), PixelsToUnits(area.top, dpi), size.cx, size.cy};
}

std::int32_t ReadPlacement(HWND handle, bool topLevel, int dpi, std::int32_t number) {
  const Placement placement = PlacementOf(handle, topLevel, dpi);
  switch (number) {
    case kLeftProperty:
      return placement.left;
    case kTopProperty:
      return placement.top;
    case kWidthProperty:
      return placement.width;
    // Callers let only numbers that pass IsPlacement through, so what remains here is the height.
    default:
      return placement.height;
  }
}

// Only the written value is converted: the rest of the rectangle stays
// where it is, to the pixel.
void WritePlacement(HWND handle, bool topLevel, int dpi, std::int32_t number, std::int32_t value) {
  RECT area{};
  GetWindowRect(handle, &area);
  if (!topLevel)
    MapWindowPoints(nullptr, GetParent(handle), reinterpret_cast<POINT*>(&area), 2);
  int left = area.left, top = area.top;
  SIZE size{area.right - area.left, area.bottom - area.top};
  // The value stands in for both width and height because the form conversion takes a whole SIZE;
  // the switch below uses at most the one side being written.
  SIZE written{value, value};
  if (topLevel) {
    written = FormOuterPixels(written, FrameOfForm(handle), dpi);
  } else {
    written = SIZE{UnitsToPixels(value, dpi), UnitsToPixels(value, dpi)};
  }
  switch (number) {
    case kLeftProperty:
      left = UnitsToPixels(value, dpi);
      break;
    case kTopProperty:
      top = UnitsToPixels(value, dpi);
      break;
    case kWidthProperty:
      size.cx = written.cx;
      break;
    default:
      size.cy = written.cy;
      break;
  }
  // SetWindowPos takes the whole rectangle, so the three values not written go back as they were
  // read. The flags keep the stacking order and the activation unchanged.
  SetWindowPos(handle, nullptr, left, top, size.cx, size.cy, SWP_NOZORDER | SWP_NOACTIVATE);
}

bool IsPlacement(std::int32_t number) {
  return number >= kLeftProperty && number <= kHeightProperty;
}

}  // namespace

AnsiText ReadTextProperty(std::uint32_t windowId, std::uint32_t controlId, std::int32_t number) {
  LoadedWindow& window = RequireLoadedWindow(windowId);
  if (IsOwnComponent(window, controlId))
    NoSuchProperty();
  LoadedControl& control = RequireControl(window, controlId);
  // The tag is answered before the kind and handle are looked at, so every control has one, even
  // without a window.
  if (number == kTagProperty)
    return control.tag;
  if (number != kEditTextProperty || control.definition->kind != ControlKind::kEditBox ||
      control.handle == nullptr) {
    NoSuchProperty();
  }
  int length = GetWindowTextLengthW(control.handle);
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  // The first length only sizes the buffer, with one unit more for the terminating null. The count
  // of units really copied replaces it, as the first may be larger than the text; 0 gives an empty
  // text.
  length = GetWindowTextW(control.handle, text.data(), length + 1);
  return WideToText(
      WideBlockOfUnits(text.data(), length > 0 ? static_cast<std::size_t>(length) : 0));
}

void WriteTextProperty(std::uint32_t windowId, std::uint32_t controlId, std::int32_t number,
                       const AnsiText& value) {
  LoadedWindow& window = RequireLoadedWindow(windowId);
  if (IsOwnComponent(window, controlId))
    NoSuchProperty();
  LoadedControl& control = RequireControl(window, controlId);
  if (number == kTagProperty) {
    control.tag = value;
    return;
  }
  if (number != kEditTextProperty || control.definition->kind != ControlKind::kEditBox ||
      control.handle == nullptr) {
    NoSuchProperty();
  }
  SetWindowTextW(control.handle, GbkToWideString(value).c_str());
  // Paints any pending area at once, without waiting for the message loop.
  UpdateWindow(control.handle);
}

std::int32_t ReadIntegerProperty(std::uint32_t windowId, std::uint32_t controlId,
                                 std::int32_t number) {
  LoadedWindow& window = RequireLoadedWindow(windowId);
  if (IsOwnComponent(window, controlId)) {
    if (IsPlacement(number))
      return ReadPlacement(window.handle, true, window.dpi, number);
    // The window's own state is asked of Windows, whereas a control's comes from its stored flags.
    if (number == kVisibleProperty)
      return IsWindowVisible(window.handle) ? 1 : 0;
    if (number == kDisabledProperty)
      return IsWindowEnabled(window.handle) ? 0 : 1;
    NoSuchProperty();
  }
  LoadedControl& control = RequireControl(window, controlId);
  const ControlKind kind = control.definition->kind;
  if (IsPlacement(number)) {
    if (control.handle == nullptr)
      NoSuchProperty();
    return ReadPlacement(control.handle, false, window.dpi, number);
  }
  switch (number) {
    case kVisibleProperty:
      // This is the flag last stored, not what is on the screen: a control can read 1 here while
      // its window is hidden.
      return control.visibleFlag ? 1 : 0;
    case kDisabledProperty:
      return control.disabledFlag ? 1 : 0;
    case kCursorProperty:
      return control.cursor;
    case kCurrentPageProperty:
      // On a control of another kind the number falls out of the switch to the fatal error at the
      // end.
      if (kind == ControlKind::kTabContainer)
        return control.currentPage;
      break;
    case kBarPositionProperty:
      if (kind == ControlKind::kProgressBar)
        return control.barPosition;
      break;
    default:
      break;
  }
  NoSuchProperty();
}

void WriteIntegerProperty(std::uint32_t windowId, std::uint32_t controlId, std::int32_t number,
                          std::int32_t value) {
  LoadedWindow& window = RequireLoadedWindow(windowId);
  if (IsOwnComponent(window, controlId)) {
    if (IsPlacement(number)) {
      WritePlacement(window.handle, true, window.dpi, number, value);
    } else if (number == kVisibleProperty) {
      ShowWindow(window.handle, value != 0 ? SW_SHOW : SW_HIDE);
    } else if (number == kDisabledProperty) {
      // The property says disabled while EnableWindow takes enabled, so the value is inverted: 0
      // enables the window, anything else disables it.
      EnableWindow(window.handle, value == 0);
    } else {
      NoSuchProperty();
    }
    return;
  }
  LoadedControl& control = RequireControl(window, controlId);
  const ControlKind kind = control.definition->kind;
  if (IsPlacement(number)) {
    if (control.handle == nullptr)
      NoSuchProperty();
    WritePlacement(control.handle, false, window.dpi, number, value);
    return;
  }
  switch (number) {
    case kVisibleProperty:
      // The flag is stored first and ShouldShow then decides, so writing 1 may still leave the
      // control hidden. SW_SHOWNA shows it without activating it.
      control.visibleFlag = value != 0;
      if (control.handle != nullptr) {
        ShowWindow(control.handle, ShouldShow(window, control) ? SW_SHOWNA : SW_HIDE);
      }
      return;
    case kDisabledProperty:
      control.disabledFlag = value != 0;
      // Without a window only the flag changes, and the write still succeeds.
      if (control.handle != nullptr)
        EnableWindow(control.handle, !control.disabledFlag);
      return;
    case kCursorProperty:
      // Any value is kept as given; nothing is applied to the window here.
      control.cursor = value;
      return;
    case kCurrentPageProperty:
      if (kind != ControlKind::kTabContainer)
        break;
      // SelectPage gets the window as well, because a page change shows and hides other controls
      // of it.
      SelectPage(window, control, value);
      return;
    case kBarPositionProperty:
      if (kind != ControlKind::kProgressBar)
        break;
      SetBarPosition(control, value);
      return;
    default:
      break;
  }
  NoSuchProperty();
}
