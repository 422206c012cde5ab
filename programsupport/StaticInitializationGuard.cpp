// The guards of function-local statics (the C++ ABI's __cxa_guard_acquire,
// __cxa_guard_release and __cxa_guard_abort), for both programs of the
// product. The standard library's own versions wait through the POSIX thread
// library and report a recursive initialisation by throwing, which brings
// that library (about 30 KB of the installer) and the exception machinery
// into the executable; these wait through the system's slim lock and
// condition variable, both usable from their static initialisers before any
// code has run.
//
// A guard is 64 bits; the compiler's inline check reads its first byte
// (acquire order) and calls __cxa_guard_acquire only while it is zero.
// Here the first byte becomes 1 once the object is initialised, the second
// byte is 1 while one thread initialises it, and the last four bytes then
// hold that thread's id. The lock is not held while the initialiser runs, so
// a static whose initialiser initialises another static (on the same thread
// or by waiting for another thread) goes through. An initialiser that comes
// back to its own static on its own thread would wait for itself: the
// process ends through abort instead, as the library's exception would end
// it.
#include <windows.h>

#include <cxxabi.h>

#include <cstdint>
#include <cstdlib>

namespace {

SRWLOCK guardLock = SRWLOCK_INIT;
CONDITION_VARIABLE guardDone = CONDITION_VARIABLE_INIT;

// The first byte: the object is initialised.
std::uint8_t* DoneByte(__cxxabiv1::__guard* guard) {
  return reinterpret_cast<std::uint8_t*>(guard);
}

// The second byte: a thread initialises the object now.
std::uint8_t* BusyByte(__cxxabiv1::__guard* guard) {
  return reinterpret_cast<std::uint8_t*>(guard) + 1;
}

// The last four bytes: the id of the thread that initialises it.
DWORD* OwnerId(__cxxabiv1::__guard* guard) {
  return reinterpret_cast<DWORD*>(guard) + 1;
}

}  // namespace

namespace __cxxabiv1 {
extern "C" {

// 1: the caller initialises the object and then calls release (or abort);
// 0: the object is initialised. A thread that finds another one initialising
// the object waits for its release or abort.
int __cxa_guard_acquire(__guard* guard) {
  if (__atomic_load_n(DoneByte(guard), __ATOMIC_ACQUIRE) != 0)
    return 0;
  AcquireSRWLockExclusive(&guardLock);
  for (;;) {
    if (*DoneByte(guard) != 0) {
      ReleaseSRWLockExclusive(&guardLock);
      return 0;
    }
    if (*BusyByte(guard) == 0) {
      *BusyByte(guard) = 1;
      *OwnerId(guard) = GetCurrentThreadId();
      ReleaseSRWLockExclusive(&guardLock);
      return 1;
    }
    if (*OwnerId(guard) == GetCurrentThreadId())
      std::abort();
    SleepConditionVariableSRW(&guardDone, &guardLock, INFINITE, 0);
  }
}

// The object is initialised: every waiting thread goes on with it.
void __cxa_guard_release(__guard* guard) {
  AcquireSRWLockExclusive(&guardLock);
  *BusyByte(guard) = 0;
  __atomic_store_n(DoneByte(guard), 1, __ATOMIC_RELEASE);
  ReleaseSRWLockExclusive(&guardLock);
  WakeAllConditionVariable(&guardDone);
}

// The initialiser did not complete: the next thread that comes tries again.
void __cxa_guard_abort(__guard* guard) {
  AcquireSRWLockExclusive(&guardLock);
  *BusyByte(guard) = 0;
  ReleaseSRWLockExclusive(&guardLock);
  WakeAllConditionVariable(&guardDone);
}

}  // extern "C"
}  // namespace __cxxabiv1
