#pragma once
// Work over a list of independent items spread across a few threads: each
// item's work is done exactly once, by whichever thread takes it next, and
// the call returns once every item is done. Under Wine every file-system
// call is a round trip to the server; calls from several threads overlap
// where those from one wait for each other.

#include <cstddef>

// The work for item `index`, with the caller's context; it may run on any
// of the threads, at the same time as the work for other items.
using IndexWork = void(__stdcall*)(void* context, std::size_t index);

// The threads a spread uses at the most, the caller's among them, and the
// items that make a thread worth starting.
inline constexpr unsigned kMostSpreadThreads = 3;
inline constexpr std::size_t kItemsPerSpreadThread = 8;

// Does work(context, i) for every i below count, on the caller's thread and
// up to kMostSpreadThreads - 1 threads started for it, as many as the cores
// this process may run on allow (one per core) and the count needs (a
// thread for every kItemsPerSpreadThread items). Without a second core, for
// a short list, or when no thread can be started, every item is done on the
// caller's thread, in order.
void SpreadOverThreads(std::size_t count, IndexWork work, void* context);

// The same for a callable each(index), the caller's lambda: its routine,
// with the explicit calling convention, is this one.
template <typename Each>
struct SpreadCall {
  static void __stdcall Run(void* context, std::size_t index) {
    (*static_cast<Each*>(context))(index);
  }
};

template <typename Each>
void SpreadOverThreads(std::size_t count, Each& each) {
  SpreadOverThreads(count, &SpreadCall<Each>::Run, &each);
}
