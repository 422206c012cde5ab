/*
 * Decides which control of a loaded window gets the keyboard focus. FocusOrder lists the controls
 * that can take it, and both the default choice and the Tab key work from that list. RememberFocus
 * keeps a bare handle in the window, so GiveFocusToControl tests it afresh, as the control may
 * have been hidden, disabled or destroyed since.
 */
#include "runtime/internal/FocusRule.h"

#include <algorithm>
#include <vector>

namespace {

bool TakesFocus(ControlKind kind) {
  return kind == ControlKind::kButton || kind == ControlKind::kEditBox;
}

// Visible itself and through every parent up to (not including) the form:
// the form may still be hiding while it is being shown and activated.
bool ShowsInsideForm(HWND control, HWND form) {
  // The style bit is read level by level because IsWindowVisible would also require the form to be
  // visible.
  for (HWND h = control; h != nullptr && h != form; h = GetParent(h)) {
    if ((GetWindowLongW(h, GWL_STYLE) & WS_VISIBLE) == 0)
      return false;
  }
  return true;
}

bool CanFocus(const LoadedWindow& window, const LoadedControl& control) {
  return control.handle != nullptr && TakesFocus(control.definition->kind) &&
         control.definition->tabStop && IsWindow(control.handle) &&
         ShowsInsideForm(control.handle, window.handle) && IsWindowEnabled(control.handle);
}

// The focusable controls, first the one PickFocusControl would choose.
std::vector<HWND> FocusOrder(const LoadedWindow& window) {
  std::vector<const LoadedControl*> candidates;
  // Walking backwards and then sorting stably puts the later definition first among equal numbers:
  // A(1), B(0), C(1) are collected as C, B, A and sorted to B, C, A.
  for (auto it = window.controls.rbegin(); it != window.controls.rend(); ++it) {
    if (CanFocus(window, *it))
      candidates.push_back(&*it);
  }
  std::stable_sort(candidates.begin(), candidates.end(),
                   [](const LoadedControl* a, const LoadedControl* b) {
                     return a->definition->tabOrder < b->definition->tabOrder;
                   });
  std::vector<HWND> order;
  for (const LoadedControl* control : candidates)
    order.push_back(control->handle);
  return order;
}

}  // namespace

HWND PickFocusControl(const LoadedWindow& window) {
  std::vector<HWND> order = FocusOrder(window);
  return order.empty() ? nullptr : order.front();
}

void RememberFocus(LoadedWindow& window) {
  HWND focus = GetFocus();
  // IsChild is false for the form itself and for foreign windows; the handle remembered earlier
  // then stays.
  if (focus != nullptr && IsChild(window.handle, focus))
    window.rememberedFocus = focus;
}

void GiveFocusToControl(LoadedWindow& window, bool activation) {
  HWND target = nullptr;
  HWND remembered = window.rememberedFocus;
  // CanFocus is not used here: any descendant may be remembered, even one that is no button, edit
  // box or tab stop.
  if (remembered != nullptr && IsWindow(remembered) && IsChild(window.handle, remembered) &&
      ShowsInsideForm(remembered, window.handle) && IsWindowEnabled(remembered)) {
    target = remembered;
  } else {
    target = PickFocusControl(window);
  }
  if (target != nullptr) {
    SetFocus(target);
  } else if (activation && GetFocus() != window.handle) {
    SetFocus(window.handle);
  }
}

bool RouteKeyboardMessage(const MSG& message) {
  if (message.message != WM_KEYDOWN || message.wParam != VK_TAB)
    return false;
  LoadedWindow* window = FindLoadedWindowByHandle(GetAncestor(message.hwnd, GA_ROOT));
  if (window == nullptr)
    return false;
  std::vector<HWND> order = FocusOrder(*window);
  // Tab is used up even when there is nowhere to go, so the focused control does not receive it.
  if (order.empty())
    return true;
  auto current = std::find(order.begin(), order.end(), GetFocus());
  // Stays 0 when the focus is on a window outside the list, so Tab and Shift+Tab both go to the
  // first control.
  std::size_t index = 0;
  bool backwards = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
  if (current != order.end()) {
    std::size_t at = static_cast<std::size_t>(current - order.begin());
    // Adding the size first keeps the unsigned value from wrapping below zero: backwards from 0
    // among 3 is (0 + 3 - 1) % 3 = 2.
    index = backwards ? (at + order.size() - 1) % order.size() : (at + 1) % order.size();
  }
  SetFocus(order[index]);
  return true;
}
