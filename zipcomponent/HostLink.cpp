#include "zipcomponent/HostLink.h"

namespace {

// One host per process. Written by the host's start-up before any control
// exists and only read afterwards, all on the GUI thread: nothing is locked.
HostNotifyRoutine storedHostRoutine = nullptr;

}  // namespace

std::int32_t __stdcall LibraryNotify(std::int32_t code, std::uint32_t firstValue,
                                     std::uint32_t /*secondValue*/) {
  if (code != kLibraryNotifyHostRoutine) {
    return -1;
  }
  storedHostRoutine = reinterpret_cast<HostNotifyRoutine>(firstValue);
  return 0;
}

std::int32_t HostNotify(std::int32_t code, std::uint32_t firstValue, std::uint32_t secondValue) {
  if (storedHostRoutine == nullptr) {
    return 0;
  }
  return storedHostRoutine(code, firstValue, secondValue);
}
