/*
 * Replaces the global operator new and delete with malloc and free, plus a one-way switch that
 * sends each later allocation to the new-handler.
 */
#include "tests/runtime/RefusingAllocator.h"

#include <cstdlib>
#include <new>

namespace {

bool refusing = false;

}  // namespace

void RefuseAllAllocations() {
  refusing = true;
}

void* operator new(std::size_t size) {
  for (;;) {
    if (!refusing) {
      // malloc(0) may return null, which would pass for a failure.
      if (void* memory = std::malloc(size != 0 ? size : 1))
        return memory;
    }
    std::new_handler handler = std::get_new_handler();
    if (handler == nullptr)
      std::abort();
    handler();
  }
}

void operator delete(void* memory) noexcept {
  std::free(memory);
}

void operator delete(void* memory, std::size_t) noexcept {
  std::free(memory);
}
