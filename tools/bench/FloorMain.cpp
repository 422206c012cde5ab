// bench-floor ARCHIVE DIRECTORY: the floor with writes as a process of its
// own, for the scale benchmark's whole-process comparison: minizip and zlib
// inflate every entry through one 16,384-byte buffer, on one thread, and
// each entry's data goes by one WriteFile per chunk into a new file under
// its own name in DIRECTORY (made here), its folders made from the
// archive's directory entries. No attributes or times, no checks, no
// record: what unpacking the archive costs at the least. Exits 0 when
// every entry was read whole, else 1.
#include <windows.h>

#include <cstdio>

#include "tools/bench/InflateFloor.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: bench-floor ARCHIVE DIRECTORY\n");
    return 2;
  }
  CreateDirectoryA(argv[2], nullptr);
  const FloorRun run = InflateEveryEntry(argv[1], FloorInput::Handle, argv[2], FloorNames::Entry);
  return run.ok ? 0 : 1;
}
