#include "runtime/ControlProperties.h"

#include <string>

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

bool IsOwnComponent(const LoadedWindow& window, std::uint32_t controlId) {
  return window.definition->componentId == controlId;
}

// The rectangle as properties 0 to 3 give it: a control's from its parent's
// client corner, the window's own on the screen.
RECT PlacementOf(HWND handle, bool topLevel) {
  RECT area{};
  GetWindowRect(handle, &area);
  if (!topLevel)
    MapWindowPoints(nullptr, GetParent(handle), reinterpret_cast<POINT*>(&area), 2);
  return area;
}

std::int32_t ReadPlacement(HWND handle, bool topLevel, std::int32_t number) {
  RECT area = PlacementOf(handle, topLevel);
  switch (number) {
    case kLeftProperty:
      return area.left;
    case kTopProperty:
      return area.top;
    case kWidthProperty:
      return area.right - area.left;
    default:
      return area.bottom - area.top;
  }
}

void WritePlacement(HWND handle, bool topLevel, std::int32_t number, std::int32_t value) {
  RECT area = PlacementOf(handle, topLevel);
  int left = area.left, top = area.top;
  int width = area.right - area.left, height = area.bottom - area.top;
  switch (number) {
    case kLeftProperty:
      left = value;
      break;
    case kTopProperty:
      top = value;
      break;
    case kWidthProperty:
      width = value;
      break;
    default:
      height = value;
      break;
  }
  SetWindowPos(handle, nullptr, left, top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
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
  if (number == kTagProperty)
    return control.tag;
  if (number != kEditTextProperty || control.definition->kind != ControlKind::kEditBox ||
      control.handle == nullptr) {
    NoSuchProperty();
  }
  int length = GetWindowTextLengthW(control.handle);
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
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
  UpdateWindow(control.handle);
}

std::int32_t ReadIntegerProperty(std::uint32_t windowId, std::uint32_t controlId,
                                 std::int32_t number) {
  LoadedWindow& window = RequireLoadedWindow(windowId);
  if (IsOwnComponent(window, controlId)) {
    if (IsPlacement(number))
      return ReadPlacement(window.handle, true, number);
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
    return ReadPlacement(control.handle, false, number);
  }
  switch (number) {
    case kVisibleProperty:
      return control.visibleFlag ? 1 : 0;
    case kDisabledProperty:
      return control.disabledFlag ? 1 : 0;
    case kCursorProperty:
      return control.cursor;
    case kCurrentPageProperty:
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
      WritePlacement(window.handle, true, number, value);
    } else if (number == kVisibleProperty) {
      ShowWindow(window.handle, value != 0 ? SW_SHOW : SW_HIDE);
    } else if (number == kDisabledProperty) {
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
    WritePlacement(control.handle, false, number, value);
    return;
  }
  switch (number) {
    case kVisibleProperty:
      control.visibleFlag = value != 0;
      if (control.handle != nullptr) {
        ShowWindow(control.handle, ShouldShow(window, control) ? SW_SHOWNA : SW_HIDE);
      }
      return;
    case kDisabledProperty:
      control.disabledFlag = value != 0;
      if (control.handle != nullptr)
        EnableWindow(control.handle, !control.disabledFlag);
      return;
    case kCursorProperty:
      control.cursor = value;
      return;
    case kCurrentPageProperty:
      if (kind != ControlKind::kTabContainer)
        break;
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
