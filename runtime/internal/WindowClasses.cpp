/*
 * Registers the three window classes and holds the procedures behind them. A form receives its
 * record as the creation parameter, keeps it in its user data, and passes clicks and focus changes
 * on with it until WM_NCDESTROY cuts the tie and frees it. The container forwards its children's
 * commands to the form, and the hidden window handles nothing itself but the question of ending
 * the session. The classes have to be registered before a window of them is created.
 */
#include "runtime/internal/WindowClasses.h"

#include <algorithm>

#include "runtime/internal/EventDelivery.h"
#include "runtime/internal/FocusRule.h"
#include "runtime/internal/RuntimeState.h"
#include "win/GdiScopes.h"

namespace {

constexpr wchar_t kHiddenClassName[] = L"NorvaneRuntimeHidden";

LoadedWindow* WindowOf(HWND handle) {
  return reinterpret_cast<LoadedWindow*>(GetWindowLongPtrW(handle, GWLP_USERDATA));
}

// A form whose creation fails after its first message (a WM_CREATE refused,
// or no window driver, as under Wine without a display) is destroyed inside
// CreateWindowExW, before LoadWindow has registered it: its record still
// belongs to LoadWindow, which frees it.
void ForgetLoadedWindow(LoadedWindow* window) {
  RuntimeState& state = Runtime();
  auto it = std::find(state.loaded.begin(), state.loaded.end(), window);
  if (it == state.loaded.end())
    return;
  state.loaded.erase(it);
  DeleteLoadedWindow(window);
  // Closing the last form ends the message loop, but only once it was entered: a WM_QUIT posted
  // during start-up would end the loop as soon as it began.
  if (state.started && state.loaded.empty())
    PostQuitMessage(0);
}

// WM_QUERYENDSESSION's answer for every window of the runtime
// (SessionEndRefusal.h): TRUE lets the session end.
LRESULT SessionEndAnswer() {
  return Runtime().sessionEndRefusals > 0 ? FALSE : TRUE;
}

LRESULT CALLBACK HiddenProcedure(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_QUERYENDSESSION)
    return SessionEndAnswer();
  return DefWindowProcW(handle, message, wParam, lParam);
}

LRESULT CALLBACK FormProcedure(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* window =
        static_cast<LoadedWindow*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
    // Stored here because CreateWindowExW has not returned yet, and the messages it sends next
    // already need the handle.
    window->handle = handle;
    SetWindowLongPtrW(handle, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(window));
    return DefWindowProcW(handle, message, wParam, lParam);
  }
  LoadedWindow* window = WindowOf(handle);
  // Some messages, such as WM_GETMINMAXINFO, can arrive before WM_NCCREATE, while the user data is
  // still 0.
  if (window == nullptr)
    return DefWindowProcW(handle, message, wParam, lParam);
  switch (message) {
    case WM_COMMAND:
      // BN_CLICKED is 0, the same high word a menu command has; a nonzero lParam, the control's
      // handle, tells a button from a menu.
      if (HIWORD(wParam) == BN_CLICKED && lParam != 0) {
        DeliverClick(*window, reinterpret_cast<HWND>(lParam));
      }
      return 0;
    case WM_ACTIVATE:
      if (LOWORD(wParam) == WA_INACTIVE) {
        RememberFocus(*window);
      } else if (!HIWORD(wParam)) {
        GiveFocusToControl(*window, true);
      }
      // DefWindowProcW is left out because on activation it would set the focus to the form
      // itself.
      return 0;
    case WM_SETFOCUS:
      GiveFocusToControl(*window, false);
      return 0;
    case WM_SETFONT:
      window->font = reinterpret_cast<HFONT>(wParam);
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(window->font);
    case WM_QUERYENDSESSION:
      return SessionEndAnswer();
    case WM_NCDESTROY:
      // Cleared before the record is freed, so that a later message finds null instead of a
      // dangling pointer. The record must not be touched after the next call.
      SetWindowLongPtrW(handle, GWLP_USERDATA, 0);
      ForgetLoadedWindow(window);
      return DefWindowProcW(handle, message, wParam, lParam);
    default:
      return DefWindowProcW(handle, message, wParam, lParam);
  }
}

// The container paints nothing (no background brush, WS_EX_TRANSPARENT): the
// form's background shows through. Its children's notifications go on to the
// form, which binds their events.
LRESULT CALLBACK ContainerProcedure(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND:
      // GA_ROOT reaches the form however deeply containers are nested, and lParam still names the
      // child that was clicked.
      return SendMessageW(GetAncestor(handle, GA_ROOT), message, wParam, lParam);
    case WM_SETFONT:
      SetWindowLongPtrW(handle, kContainerFontOffset, static_cast<LONG_PTR>(wParam));
      return 0;
    case WM_GETFONT:
      return GetWindowLongPtrW(handle, kContainerFontOffset);
    case WM_PAINT: {
      const PaintScope paint(handle);
      return 0;
    }
    default:
      return DefWindowProcW(handle, message, wParam, lParam);
  }
}

void RegisterClassOnce(const wchar_t* name, WNDPROC procedure, HBRUSH background, int extraBytes) {
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof(windowClass);
  windowClass.lpfnWndProc = procedure;
  windowClass.cbWndExtra = extraBytes;
  windowClass.hInstance = GetModuleHandleW(nullptr);
  windowClass.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
  windowClass.hbrBackground = background;
  windowClass.lpszClassName = name;
  RegisterClassExW(&windowClass);
}

}  // namespace

void RegisterRuntimeWindowClasses() {
  // A system colour given as a brush is its index plus one, here 15 + 1 = 16, since 0 means no
  // brush.
  RegisterClassOnce(kFormClassName, FormProcedure, reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1), 0);
  RegisterClassOnce(kContainerClassName, ContainerProcedure, nullptr, sizeof(LONG_PTR));
  RegisterClassOnce(kHiddenClassName, HiddenProcedure, nullptr, 0);
}

HWND CreateRuntimeHiddenWindow() {
  // A hidden top-level window, not a message-only one: those receive no broadcasts and would miss
  // WM_QUERYENDSESSION.
  return CreateWindowExW(0, kHiddenClassName, L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                         GetModuleHandleW(nullptr), nullptr);
}
