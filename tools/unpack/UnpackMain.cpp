// unpack ARCHIVE DESTINATION: unpacks a ZIP archive with the ZIP component,
// printing every ExtractionProgress percentage on a line of its own as it
// arrives, then the result. Exit code 0 for result 1, 1 for result 0, 2 for
// result -1 and for a wrong command line. The paths are read in UTF-16
// (GetCommandLineW) and handed on as GBK, whatever the process code page; a
// path GBK cannot hold is a wrong command line.
#include <windows.h>
#include <shellapi.h>

#include <cstdio>
#include <string>

#include "text/TextConversion.h"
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

int main() {
  int argc = 0;
  LPWSTR* argv = CommandLineToArgvW(GetCommandLineW(), &argc);
  AnsiText archive;
  AnsiText destination;
  const bool inGbk = argv != nullptr && argc == 3 && WideToGbkExact(argv[1], archive) &&
                     WideToGbkExact(argv[2], destination);
  LocalFree(argv);
  if (!inGbk) {
    std::fprintf(stderr,
                 "usage: unpack ARCHIVE DESTINATION\n"
                 "  Unpacks the ZIP archive into the destination directory with the ZIP\n"
                 "  component, printing each progress percentage and then the result.\n"
                 "  Exit code: 0 result 1, 1 result 0, 2 result -1 or a wrong command line\n"
                 "  (a path with a character GBK cannot hold among them).\n");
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
  const std::int32_t result = session.Extract(archive.c_str(), destination.c_str());
  std::printf("result %d\n", static_cast<int>(result));
  std::fflush(stdout);
  return ExitCodeFor(result);
}
