// norvane-make-product MAIN_PROGRAM OUTPUT
// Makes the default product archive from the built Norvane.exe. The same
// program file gives the same archive bytes on every run.
#include <cstdio>
#include <string>

#include "tools/host/ArchiveFigures.h"
#include "tools/host/ProductArchiveWriter.h"
#include "tools/host/ProductGenerator.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: norvane-make-product MAIN_PROGRAM OUTPUT\n");
    return 2;
  }
  std::vector<ProductEntry> entries;
  std::string error;
  if (!MakeProductEntries(argv[1], entries, error) ||
      !WriteProductArchive(entries, argv[2], error)) {
    std::fprintf(stderr, "norvane-make-product: %s\n", error.c_str());
    return 1;
  }
  ArchiveFigures figures;
  if (ReadArchiveFigures(argv[2], figures)) {
    std::printf("norvane-make-product: %s: %llu bytes, %u entries, %llu bytes unpacked\n", argv[2],
                static_cast<unsigned long long>(figures.archiveSize), figures.entryCount,
                static_cast<unsigned long long>(figures.unpackedSize));
  }
  return 0;
}
