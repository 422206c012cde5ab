#pragma once
// A slim reader/writer lock taken exclusively, and the condition variable a
// holder waits on. Neither holds a kernel object (nothing to release); the
// lock is released on the path that took it, by the scope's end. Under
// Wine both wait on futexes, without a round trip to the server.

#include <windows.h>

class SlimLock {
 public:
  SlimLock() = default;
  SlimLock(const SlimLock&) = delete;
  SlimLock& operator=(const SlimLock&) = delete;

 private:
  friend class ExclusiveLock;
  friend class ConditionVariable;
  SRWLOCK lock = SRWLOCK_INIT;
};

// Holds the lock exclusively from construction to destruction.
class ExclusiveLock {
 public:
  explicit ExclusiveLock(SlimLock& slim) : slim(slim) { AcquireSRWLockExclusive(&slim.lock); }
  ~ExclusiveLock() { ReleaseSRWLockExclusive(&slim.lock); }
  ExclusiveLock(const ExclusiveLock&) = delete;
  ExclusiveLock& operator=(const ExclusiveLock&) = delete;

 private:
  friend class ConditionVariable;
  SlimLock& slim;
};

class ConditionVariable {
 public:
  ConditionVariable() = default;
  ConditionVariable(const ConditionVariable&) = delete;
  ConditionVariable& operator=(const ConditionVariable&) = delete;

  // Releases the held lock, waits until woken (or spuriously), and holds the
  // lock again before it returns: the caller checks its condition again.
  void Wait(ExclusiveLock& held) {
    SleepConditionVariableSRW(&variable, &held.slim.lock, INFINITE, 0);
  }
  // The same for at most milliseconds; false when that time passed first.
  bool WaitFor(ExclusiveLock& held, DWORD milliseconds) {
    return SleepConditionVariableSRW(&variable, &held.slim.lock, milliseconds, 0) != FALSE;
  }
  void WakeOne() { WakeConditionVariable(&variable); }
  void WakeAll() { WakeAllConditionVariable(&variable); }

 private:
  CONDITION_VARIABLE variable = CONDITION_VARIABLE_INIT;
};
