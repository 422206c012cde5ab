#include "runtime/internal/PageSelection.h"

#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <vector>

namespace {

constexpr std::int32_t kMaxBarPosition = 32767;
constexpr std::int32_t kBarRangeLow = 0;
constexpr std::int32_t kBarRangeHigh = 100;

// What the bar shows for a stored position: its range is 0 to 100.
std::int32_t ShownBarPosition(std::int32_t position) {
  return std::clamp(position, kBarRangeLow, kBarRangeHigh);
}

bool IsShown(HWND handle) {
  return handle != nullptr && (GetWindowLongW(handle, GWL_STYLE) & WS_VISIBLE) != 0;
}

}  // namespace

std::int32_t PageOfChild(const ControlDefinition& container, std::uint32_t childId) {
  std::int32_t page = 0;
  for (std::int32_t i = 0; i < container.childCount; ++i) {
    std::uint32_t id = container.childList[i];
    if (id == 0) {
      ++page;
    } else if (id == childId) {
      return page;
    }
  }
  return -1;
}

bool ShouldShow(const LoadedWindow& window, const LoadedControl& control) {
  const ControlDefinition& definition = *control.definition;
  if (!control.visibleFlag || definition.kind == ControlKind::kComponent)
    return false;
  if (definition.parentId == 0)
    return true;
  for (const LoadedControl& parent : window.controls) {
    if (parent.definition->id != definition.parentId)
      continue;
    return PageOfChild(*parent.definition, definition.id) == parent.currentPage;
  }
  return true;
}

void SelectPage(LoadedWindow& window, LoadedControl& container, std::int32_t page) {
  const ControlDefinition& definition = *container.definition;
  const std::int32_t pageCount = definition.pageCount;
  if (pageCount <= 0 || page < 0) {
    page = 0;
  } else if (page > pageCount - 1) {
    page = pageCount - 1;
  }
  container.currentPage = page;

  // Hiding the focused window hands the focus to its parent; the page walk
  // leaves the focus where it was, on a hidden control if need be.
  HWND focus = GetFocus();
  std::vector<RECT> uncovered;
  std::int32_t childPage = 0;
  for (std::int32_t i = 0; i < definition.childCount; ++i) {
    std::uint32_t id = definition.childList[i];
    if (id == 0) {
      ++childPage;
      continue;
    }
    LoadedControl* child = FindControl(window, id);
    if (child == nullptr || child->handle == nullptr)
      continue;
    if (childPage == page) {
      if (child->visibleFlag && !IsShown(child->handle))
        ShowWindow(child->handle, SW_SHOWNA);
    } else if (IsShown(child->handle)) {
      RECT area;
      GetWindowRect(child->handle, &area);
      MapWindowPoints(nullptr, window.handle, reinterpret_cast<POINT*>(&area), 2);
      ShowWindow(child->handle, SW_HIDE);
      uncovered.push_back(area);
    }
  }
  if (focus != nullptr && GetFocus() != focus && IsWindow(focus))
    SetFocus(focus);
  // The transparent container paints nothing: the area a hidden control
  // covered is repainted by the form and whatever lies over it there.
  for (const RECT& area : uncovered) {
    RedrawWindow(window.handle, &area, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
  }
  // Paints what is pending now, without dispatching anything from the queue.
  RedrawWindow(window.handle, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
}

void SetBarPosition(LoadedControl& bar, std::int32_t position) {
  if (position < 0)
    position = 0;
  if (position > kMaxBarPosition)
    position = kMaxBarPosition;
  const std::int32_t wasShown = ShownBarPosition(bar.barPosition);
  bar.barPosition = position;
  const std::int32_t shown = ShownBarPosition(position);
  // A handler called once per item of a long job writes the same
  // percentage many times over (each one about 200 times for 20,000
  // items): the bar is moved and painted only when what it shows changes.
  // The property keeps every value written.
  if (bar.handle == nullptr || shown == wasShown)
    return;
  SendMessageW(bar.handle, PBM_SETPOS, static_cast<WPARAM>(shown), 0);
  UpdateWindow(bar.handle);
}
