#include "win/IndexSpread.h"

#include <windows.h>

#include <algorithm>

#include "win/JoinedThread.h"
#include "win/ProcessorCount.h"

namespace {

// The threads' frames are small: the work's own calls are the system's.
constexpr unsigned kSpreadStackReserve = 256 * 1024;

struct Spread {
  std::size_t count;
  IndexWork work;
  void* context;
  volatile LONG next;  // the next item to take, by InterlockedIncrement
};

void TakeItems(Spread& spread) {
  for (;;) {
    const std::size_t index = static_cast<std::size_t>(InterlockedIncrement(&spread.next) - 1);
    if (index >= spread.count)
      return;
    spread.work(spread.context, index);
  }
}

unsigned __stdcall RunSpread(void* spread) {
  TakeItems(*static_cast<Spread*>(spread));
  return 0;
}

}  // namespace

void SpreadOverThreads(std::size_t count, IndexWork work, void* context) {
  Spread spread{count, work, context, 0};
  const std::size_t wanted = std::min<std::size_t>(
      {kMostSpreadThreads, ProcessorCountOfProcess(), count / kItemsPerSpreadThread});
  JoinedThread helpers[kMostSpreadThreads - 1];
  for (std::size_t helper = 0; helper + 1 < wanted; ++helper) {
    if (!helpers[helper].Start(&RunSpread, &spread, kSpreadStackReserve))
      break;
  }
  TakeItems(spread);
  // The helpers are joined here, before spread goes.
  for (JoinedThread& helper : helpers)
    helper.Join();
}
