#include "win/SessionEndGuard.h"

#include "win/ShutdownBlockReason.h"

namespace {

constexpr wchar_t kGuardClassName[] = L"NorvaneSessionEndGuard";

LRESULT CALLBACK GuardProcedure(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_QUERYENDSESSION)
    return FALSE;
  return DefWindowProcW(handle, message, wParam, lParam);
}

// The class stays registered for the process's life; a second guard finds
// it there.
bool RegisterGuardClass() {
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof(windowClass);
  windowClass.lpfnWndProc = GuardProcedure;
  windowClass.hInstance = GetModuleHandleW(nullptr);
  windowClass.lpszClassName = kGuardClassName;
  return RegisterClassExW(&windowClass) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

// The thread's window, destroyed on the thread that made it.
class GuardWindow {
 public:
  GuardWindow()
      : handle(RegisterGuardClass()
                   ? CreateWindowExW(0, kGuardClassName, L"", WS_POPUP, 0, 0, 0, 0, nullptr,
                                     nullptr, GetModuleHandleW(nullptr), nullptr)
                   : nullptr) {}
  ~GuardWindow() {
    if (handle != nullptr)
      DestroyWindow(handle);
  }
  GuardWindow(const GuardWindow&) = delete;
  GuardWindow& operator=(const GuardWindow&) = delete;

  const HWND handle;
};

}  // namespace

SessionEndGuard::SessionEndGuard(const wchar_t* reasonText, Start start)
    : reason(reasonText), ready(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {
  if (!ready)
    return;
  thread = UniqueHandle(CreateThread(nullptr, 0, &SessionEndGuard::Run, this, 0, &threadId));
  if (start == Start::kStanding)
    WaitUntilStanding();
}

SessionEndGuard::~SessionEndGuard() {
  End();
  if (thread)
    WaitForSingleObject(thread.Get(), INFINITE);
}

void SessionEndGuard::WaitUntilStanding() const {
  if (thread)
    WaitForSingleObject(ready.Get(), INFINITE);
}

void SessionEndGuard::End() {
  if (!thread || ended)
    return;
  // The thread has its queue (its window's) from before `ready`: a quit
  // posted earlier would find none and be lost. Without a window it ends
  // by itself.
  WaitUntilStanding();
  PostThreadMessageW(threadId, WM_QUIT, 0, 0);
  ended = true;
}

DWORD WINAPI SessionEndGuard::Run(void* argument) {
  auto* guard = static_cast<SessionEndGuard*>(argument);
  const GuardWindow window;
  const ShutdownBlockReason reason(window.handle, guard->reason.c_str());
  guard->window = window.handle;
  SetEvent(guard->ready.Get());
  if (window.handle == nullptr)
    return 0;
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0)
    DispatchMessageW(&message);
  return 0;
}
