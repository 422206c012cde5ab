// The allocation functions of both programs of the product, in place of the
// standard library's. Its versions raise std::bad_alloc when no new-handler
// can help, and its nothrow forms catch that exception, which brings the
// whole exception machinery into the executable; neither program catches
// anything. These call the new-handler until the allocation succeeds, as
// the standard requires (the form runtime's handler ends the program with its
// box); without a handler a failed allocation ends the process through
// abort, as an uncaught std::bad_alloc does, and the nothrow forms answer
// null. The array forms of the library call these.
#include <cstdlib>
#include <new>

namespace {

// The memory, or null once no new-handler is set.
void* AllocateOrNull(std::size_t size) {
  if (size == 0)
    size = 1;
  for (;;) {
    if (void* memory = std::malloc(size))
      return memory;
    const std::new_handler handler = std::get_new_handler();
    if (handler == nullptr)
      return nullptr;
    handler();
  }
}

}  // namespace

void* operator new(std::size_t size) {
  void* memory = AllocateOrNull(size);
  if (memory == nullptr)
    std::abort();
  return memory;
}

void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  return AllocateOrNull(size);
}

void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  return AllocateOrNull(size);
}
