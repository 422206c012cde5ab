// norvane-exit-codes
// Prints the exit-code tables of installation/ExitCodes.h for the build's
// other steps (the package manifest): one line per code, tab-separated,
//   program  value  name  response  meaning  toolAction
// where program is "setup" (NorvaneSetup.exe) or "uninstall" (Uninstall.exe)
// and response is empty for the codes the manifest does not list.
#include <cstdio>

#include "installation/ExitCodes.h"

namespace {

template <std::size_t N>
void PrintTable(const char* program, const ExitCodeEntry (&table)[N]) {
  for (const ExitCodeEntry& entry : table)
    std::printf("%s\t%d\t%s\t%s\t%s\t%s\n", program, static_cast<int>(entry.value), entry.name,
                entry.response, entry.meaning, entry.toolAction);
}

}  // namespace

int main(int argc, char**) {
  if (argc != 1) {
    std::fprintf(stderr, "usage: norvane-exit-codes\n");
    return 2;
  }
  PrintTable("setup", kSetupExitCodes);
  PrintTable("uninstall", kUninstallExitCodes);
  return std::fflush(stdout) == 0 ? 0 : 1;
}
