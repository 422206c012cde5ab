// The product's guards of function-local statics
// (programsupport/StaticInitializationGuard.cpp), linked into this
// executable in place of the standard library's: called directly for the
// three answers, and through real statics that several threads reach at
// once.
#include <windows.h>

#include <cxxabi.h>

#include <vector>

#include <gtest/gtest.h>

using __cxxabiv1::__cxa_guard_abort;
using __cxxabiv1::__cxa_guard_acquire;
using __cxxabiv1::__cxa_guard_release;
using Guard = __cxxabiv1::__guard;

namespace {

constexpr DWORD kDeadlineMs = 10000;

struct Waiter {
  Guard* guard;
  HANDLE started;
  int answer = -1;
};

DWORD WINAPI AcquireOnThread(void* argument) {
  auto* waiter = static_cast<Waiter*>(argument);
  SetEvent(waiter->started);
  waiter->answer = __cxa_guard_acquire(waiter->guard);
  if (waiter->answer == 1)
    __cxa_guard_release(waiter->guard);
  return 0;
}

// Acquires on a thread of its own while this thread initialises; the thread
// must still be waiting after a while, and its answer is known once
// `settle` (release or abort) has run.
int AnswerOfWaiterAfter(Guard* guard, void (*settle)(Guard*)) {
  Waiter waiter{guard, CreateEventW(nullptr, TRUE, FALSE, nullptr)};
  HANDLE thread = CreateThread(nullptr, 0, AcquireOnThread, &waiter, 0, nullptr);
  WaitForSingleObject(waiter.started, kDeadlineMs);
  const bool waited = WaitForSingleObject(thread, 200) == WAIT_TIMEOUT;
  settle(guard);
  const bool ended = WaitForSingleObject(thread, kDeadlineMs) == WAIT_OBJECT_0;
  CloseHandle(thread);
  CloseHandle(waiter.started);
  return waited && ended ? waiter.answer : -2;
}

TEST(StaticInitializationGuard, AnswersOnceInitialisedAndWaitsMeanwhile) {
  Guard guard = 0;
  ASSERT_EQ(__cxa_guard_acquire(&guard), 1);
  // Released: the waiter finds the object made; so does every later call.
  EXPECT_EQ(AnswerOfWaiterAfter(&guard, __cxa_guard_release), 0);
  EXPECT_EQ(__cxa_guard_acquire(&guard), 0);
  EXPECT_NE(guard & 0xFF, 0) << "the first byte, which the compiler's inline check reads";
}

TEST(StaticInitializationGuard, AnAbortedInitialisationIsTriedAgain) {
  Guard guard = 0;
  ASSERT_EQ(__cxa_guard_acquire(&guard), 1);
  __cxa_guard_abort(&guard);
  EXPECT_EQ(guard & 0xFF, 0);
  ASSERT_EQ(__cxa_guard_acquire(&guard), 1);
  // Aborted while another thread waits: that thread initialises instead.
  EXPECT_EQ(AnswerOfWaiterAfter(&guard, __cxa_guard_abort), 1);
  EXPECT_EQ(__cxa_guard_acquire(&guard), 0);
}

LONG initialisations = 0;

int Inner() {
  static const int value = [] {
    InterlockedIncrement(&initialisations);
    return 7;
  }();
  return value;
}

// Slow to make, and made from another static's initialiser.
int Outer() {
  static const int value = [] {
    InterlockedIncrement(&initialisations);
    Sleep(100);
    return Inner() * 6;
  }();
  return value;
}

HANDLE go = nullptr;

DWORD WINAPI ReadOuter(void* result) {
  WaitForSingleObject(go, INFINITE);
  *static_cast<int*>(result) = Outer();
  return 0;
}

TEST(StaticInitializationGuard, ThreadsReachingAStaticAtOnceSeeItMadeOnce) {
  go = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  std::vector<int> results(8, -1);
  std::vector<HANDLE> threads;
  for (int& result : results)
    threads.push_back(CreateThread(nullptr, 0, ReadOuter, &result, 0, nullptr));
  SetEvent(go);
  EXPECT_EQ(
      WaitForMultipleObjects(static_cast<DWORD>(threads.size()), threads.data(), TRUE, kDeadlineMs),
      WAIT_OBJECT_0);
  for (HANDLE thread : threads)
    CloseHandle(thread);
  CloseHandle(go);
  for (int result : results)
    EXPECT_EQ(result, 42);
  EXPECT_EQ(initialisations, 2);
}

}  // namespace
