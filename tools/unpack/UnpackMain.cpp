// unpack ARCHIVE DESTINATION: unpacks a ZIP archive with the ZIP component,
// printing every ExtractionProgress percentage on a line of its own as it
// arrives, then the result. Exit code 0 for result 1, 1 for result 0, 2 for
// result -1 and for a wrong command line. Paths are taken in the ANSI code
// page.
#include <cstdio>

#include "tools/unpack/ComponentSession.h"

namespace {

void PrintPercentage(std::int32_t percentage, void*) {
  std::printf("%d\n", static_cast<int>(percentage));
  std::fflush(stdout);
}

int ExitCodeFor(std::int32_t result) {
  switch (result) {
    case 1:
      return 0;
    case 0:
      return 1;
    default:
      return 2;
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr,
                 "usage: unpack ARCHIVE DESTINATION\n"
                 "  Unpacks the ZIP archive into the destination directory with the ZIP\n"
                 "  component, printing each progress percentage and then the result.\n"
                 "  Exit code: 0 result 1, 1 result 0, 2 result -1 or a wrong command line.\n");
    return 2;
  }
  ComponentSession session(&PrintPercentage, nullptr);
  if (!session.Open()) {
    // Under Wine, windows need a display: DISPLAY must name an X server.
    std::fprintf(stderr,
                 "unpack: the component window could not be created (error %lu); under Wine "
                 "set DISPLAY to an X display\n",
                 GetLastError());
    return 2;
  }
  const std::int32_t result = session.Extract(argv[1], argv[2]);
  std::printf("result %d\n", static_cast<int>(result));
  std::fflush(stdout);
  return ExitCodeFor(result);
}
