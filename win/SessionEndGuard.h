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
// Constructed with kStanding, the window stands once the constructor
// returns, or, when the thread or the window cannot be made, nothing does
// and the session's end is not refused. With kInBackground the constructor
// only starts the thread: a program's first window costs its process the
// display driver's start (under Wine some tens of milliseconds: the X
// connection, the keyboard's layout, the input method), which the program's
// own thread can spend on work that changes nothing yet, and
// WaitUntilStanding comes before its first change. Destruction destroys the
// window and waits for the thread's end.
class SessionEndGuard {
 public:
  enum class Start {
    kStanding,      // the constructor returns once the window stands (or cannot)
    kInBackground,  // the constructor returns at once; WaitUntilStanding waits
  };

  explicit SessionEndGuard(const wchar_t* reason, Start start = Start::kStanding);
  ~SessionEndGuard();
  SessionEndGuard(const SessionEndGuard&) = delete;
  SessionEndGuard& operator=(const SessionEndGuard&) = delete;

  // Returns once the window stands or cannot be made; at once after that.
  void WaitUntilStanding() const;

  // Has the thread destroy its window and end, so that the session's end is
  // no longer refused once it has, without waiting for that (the destructor
  // waits). Only the first call does anything.
  void End();

  // The hidden window; null when none could be made, or before
  // WaitUntilStanding.
  HWND Window() const { return window; }

 private:
  static DWORD WINAPI Run(void* guard);

  std::wstring reason;
  UniqueHandle ready;   // set by the thread once its window stands or cannot be made
  UniqueHandle thread;  // the window's thread
  DWORD threadId = 0;
  HWND window = nullptr;  // written by the thread before `ready`
  bool ended = false;     // End has posted the thread's WM_QUIT
};
