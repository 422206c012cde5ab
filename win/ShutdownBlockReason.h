#pragma once

#include <windows.h>

#include <utility>

// The text a window gives Windows while it holds up the end of the session
// (ShutdownBlockReasonCreate), which the logoff screen shows beside the
// program's name; destroyed (ShutdownBlockReasonDestroy) with the object.
// user32 exports both functions from Windows Vista on, and Wine may lack
// them: they are looked up by name, and where they are missing or refuse
// the object holds nothing. Holding the session's end up is the window's
// own answer to WM_QUERYENDSESSION; the reason only explains it.
class ShutdownBlockReason {
 public:
  ShutdownBlockReason() = default;
  ShutdownBlockReason(HWND window, const wchar_t* reason) {
    const auto create = User32Routine<Create>("ShutdownBlockReasonCreate");
    if (window != nullptr && create != nullptr && create(window, reason))
      window_ = window;
  }
  ~ShutdownBlockReason() { Reset(); }
  ShutdownBlockReason(const ShutdownBlockReason&) = delete;
  ShutdownBlockReason& operator=(const ShutdownBlockReason&) = delete;
  ShutdownBlockReason(ShutdownBlockReason&& other) noexcept
      : window_(std::exchange(other.window_, nullptr)) {}
  ShutdownBlockReason& operator=(ShutdownBlockReason&& other) noexcept {
    if (this != &other) {
      Reset();
      window_ = std::exchange(other.window_, nullptr);
    }
    return *this;
  }

  // True while a reason is registered for the window.
  bool Held() const { return window_ != nullptr; }

 private:
  using Create = BOOL(WINAPI*)(HWND, LPCWSTR);
  using Destroy = BOOL(WINAPI*)(HWND);

  // user32 is loaded in every process with a window, for its whole life.
  template <typename Routine>
  static Routine User32Routine(const char* name) {
    const HMODULE user32 = GetModuleHandleW(L"user32.dll");
    if (user32 == nullptr)
      return nullptr;
    return reinterpret_cast<Routine>(reinterpret_cast<void*>(GetProcAddress(user32, name)));
  }

  void Reset() {
    if (window_ == nullptr)
      return;
    if (const auto destroy = User32Routine<Destroy>("ShutdownBlockReasonDestroy"))
      destroy(window_);
    window_ = nullptr;
  }

  HWND window_ = nullptr;
};
