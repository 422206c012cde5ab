/*
 * Counts the set bits of the process's affinity mask, or asks the system for its count.
 */
#include "win/ProcessorCount.h"

#include <windows.h>

unsigned ProcessorCountOfProcess() {
  DWORD_PTR process = 0;
  DWORD_PTR system = 0;
  if (GetProcessAffinityMask(GetCurrentProcess(), &process, &system) && process != 0) {
    unsigned cores = 0;
    // Each round clears the lowest set bit: 1011, 1010, 1000, 0 makes 3.
    for (; process != 0; process &= process - 1)
      ++cores;
    return cores;
  }
  SYSTEM_INFO info{};
  GetSystemInfo(&info);
  return info.dwNumberOfProcessors;
}
