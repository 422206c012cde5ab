// Work spread over threads: every item done exactly once, whatever the
// count, and more than one thread at work on a long list (its items wait
// for a second thread, so the verdict does not rest on the scheduling).
#include "win/IndexSpread.h"

#include <windows.h>

#include <set>
#include <vector>

#include <gtest/gtest.h>

#include "win/SlimLock.h"
#include "win/UniqueHandle.h"

namespace {

// Guards against a hang only: how long an item waits for a second thread.
constexpr DWORD kSecondThreadLimitMilliseconds = 30000;

struct Tally {
  std::vector<LONG> done;
  SlimLock lock;
  std::set<DWORD> threads;
  // Set once a second thread has taken an item (or the wait for one gave
  // up); none: the items do not wait.
  UniqueHandle secondThread;
};

void __stdcall Count(void* context, std::size_t index) {
  auto& tally = *static_cast<Tally*>(context);
  InterlockedIncrement(&tally.done[index]);
  {
    ExclusiveLock held(tally.lock);
    tally.threads.insert(GetCurrentThreadId());
    if (tally.threads.size() > 1 && tally.secondThread)
      SetEvent(tally.secondThread.Get());
  }
  // Until another thread takes an item too, so one thread cannot do the
  // whole list before the others start, however the system schedules them.
  if (tally.secondThread && WaitForSingleObject(tally.secondThread.Get(),
                                                kSecondThreadLimitMilliseconds) != WAIT_OBJECT_0)
    SetEvent(tally.secondThread.Get());
}

TEST(IndexSpread, DoesEveryItemOnceAndALongListOnSeveralThreads) {
  SYSTEM_INFO system{};
  GetSystemInfo(&system);
  for (const std::size_t count : {0u, 1u, 7u, 8u, 25u, 200u}) {
    SCOPED_TRACE(count);
    const bool several = count >= 2 * kItemsPerSpreadThread && system.dwNumberOfProcessors > 1;
    Tally tally;
    tally.done.assign(count, 0);
    if (several)
      tally.secondThread.Reset(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    SpreadOverThreads(count, &Count, &tally);
    EXPECT_EQ(tally.done, std::vector<LONG>(count, 1));
    if (several) {
      EXPECT_GT(tally.threads.size(), 1u);
    }
    if (count < 2 * kItemsPerSpreadThread) {
      EXPECT_LE(tally.threads.size(), 1u);
    }
  }
}

}  // namespace
