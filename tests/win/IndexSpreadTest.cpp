// Work spread over threads: every item done exactly once, whatever the
// count, and more than one thread at work on a long list.
#include "win/IndexSpread.h"

#include <windows.h>

#include <set>
#include <vector>

#include <gtest/gtest.h>

#include "win/SlimLock.h"

namespace {

struct Tally {
  std::vector<LONG> done;
  SlimLock lock;
  std::set<DWORD> threads;
};

void __stdcall Count(void* context, std::size_t index) {
  auto& tally = *static_cast<Tally*>(context);
  InterlockedIncrement(&tally.done[index]);
  // Long enough that the other threads take items too.
  Sleep(1);
  ExclusiveLock held(tally.lock);
  tally.threads.insert(GetCurrentThreadId());
}

TEST(IndexSpread, DoesEveryItemOnceAndALongListOnSeveralThreads) {
  for (const std::size_t count : {0u, 1u, 7u, 8u, 25u, 200u}) {
    SCOPED_TRACE(count);
    Tally tally;
    tally.done.assign(count, 0);
    SpreadOverThreads(count, &Count, &tally);
    EXPECT_EQ(tally.done, std::vector<LONG>(count, 1));
    SYSTEM_INFO system{};
    GetSystemInfo(&system);
    if (count >= 2 * kItemsPerSpreadThread && system.dwNumberOfProcessors > 1) {
      EXPECT_GT(tally.threads.size(), 1u);
    }
    if (count < 2 * kItemsPerSpreadThread) {
      EXPECT_LE(tally.threads.size(), 1u);
    }
  }
}

}  // namespace
