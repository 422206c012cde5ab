#pragma once

#include <windows.h>

#include <string>

#include "win/UniqueHandle.h"

// Refuses the end of the session (a logoff, a restart) for a program whose
// own thread is busy with work that must not stop half-way and that has no
// window of its own looking at its queue: a hidden top-level window on a
// thread of its own, which answers WM_QUERYENDSESSION with FALSE at once,
// whatever the program's thread is doing, and gives Windows the reason
// (ShutdownBlockReason). Windows asks every top-level window, hidden ones
// among them; a program without any is ended at a logoff without being
// asked.
//
// Once constructed the window stands, or, when the thread or the window
// cannot be made, nothing does and the session's end is not refused.
// Destruction destroys the window and waits for the thread's end.
class SessionEndGuard {
 public:
  explicit SessionEndGuard(const wchar_t* reason);
  ~SessionEndGuard();
  SessionEndGuard(const SessionEndGuard&) = delete;
  SessionEndGuard& operator=(const SessionEndGuard&) = delete;

  // The hidden window; null when none could be made.
  HWND Window() const { return window; }

 private:
  static DWORD WINAPI Run(void* guard);

  std::wstring reason;
  UniqueHandle ready;   // set by the thread once its window stands or cannot be made
  UniqueHandle thread;  // the window's thread
  DWORD threadId = 0;
  HWND window = nullptr;  // written by the thread before `ready`
};
