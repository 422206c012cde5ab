#pragma once
// A thread of this process whose owner waits for it: the destructor returns
// only once the thread has ended, so nothing the thread uses (its context,
// the buffers it fills) can go before it. The routine is started through
// the C runtime's _beginthreadex, so it may use the C library (minizip and
// zlib allocate through it).

#include <windows.h>

#include <process.h>

#include <utility>

#include "win/UniqueHandle.h"

class JoinedThread {
 public:
  // The thread's routine, with its explicit calling convention; its answer
  // is the thread's exit code.
  using Routine = unsigned(__stdcall*)(void* context);

  JoinedThread() = default;
  ~JoinedThread() { Join(); }
  JoinedThread(const JoinedThread&) = delete;
  JoinedThread& operator=(const JoinedThread&) = delete;

  // Starts routine(context) on a new thread with stackReserve bytes of
  // address space for its stack (0: the program's default, from its
  // header); false (and no thread) when the system cannot make one. A
  // thread started before is waited for first.
  bool Start(Routine routine, void* context, unsigned stackReserve = 0) {
    Join();
    const unsigned flags = stackReserve != 0 ? STACK_SIZE_PARAM_IS_A_RESERVATION : 0;
    thread.Reset(reinterpret_cast<HANDLE>(
        _beginthreadex(nullptr, stackReserve, routine, context, flags, nullptr)));
    return thread.Valid();
  }

  // Waits until the thread has ended and lets its handle go; harmless
  // without one.
  void Join() {
    if (thread.Valid()) {
      WaitForSingleObject(thread.Get(), INFINITE);
      thread.Reset();
    }
  }

  bool Started() const { return thread.Valid(); }

 private:
  UniqueHandle thread;
};
