// norvane-check-archive ARCHIVE
// Checks a product archive before the build embeds it. Exit code 0 and one
// line of figures when it keeps every rule; otherwise exit code 1 and one
// line naming the entry and the rule it breaks.
#include <cstdio>
#include <string>

#include "tools/host/ArchiveCheck.h"
#include "tools/host/ArchiveFigures.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: norvane-check-archive ARCHIVE\n");
    return 2;
  }
  const std::string path = argv[1];
  const std::string fault = FindArchiveFileFault(path);
  if (!fault.empty()) {
    std::fprintf(stderr, "norvane-check-archive: %s: %s\n", path.c_str(), fault.c_str());
    return 1;
  }
  ArchiveFigures figures;
  if (!ReadArchiveFigures(path, figures)) {
    std::fprintf(stderr, "norvane-check-archive: %s: cannot be read\n", path.c_str());
    return 1;
  }
  std::printf(
      "norvane-check-archive: %s: %llu bytes, %u entries (%u directories, %u files), "
      "%llu bytes unpacked\n",
      path.c_str(), static_cast<unsigned long long>(figures.archiveSize), figures.entryCount,
      figures.directoryCount, figures.entryCount - figures.directoryCount,
      static_cast<unsigned long long>(figures.unpackedSize));
  return 0;
}
