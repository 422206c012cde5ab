/*
 * Turns the product's item table into archive entries in the same order: names are converted to
 * GBK, the main program's bytes come from disk, other file contents are generated, and directories
 * stay empty. The first failure ends the run and leaves `entries` partly filled, so a caller uses
 * it only after true.
 */
#include "tools/host/ProductGenerator.h"

#include "tools/host/GbkText.h"
#include "tools/host/ProductContent.h"
#include "tools/host/ProductTree.h"
#include "tools/host/ZipCatalog.h"

namespace {

// Each file's content has its own fixed seed, so that changing one file
// leaves the others' bytes alone.
constexpr std::uint64_t kSeedBase = 0x4E6F7276616E6500ull;  // "Norvane\0"

}  // namespace

bool MakeProductEntries(const std::string& mainProgramPath, std::vector<ProductEntry>& entries,
                        std::string& error) {
  entries.clear();
  const std::vector<ProductItem>& items = ProductItems();
  for (std::size_t index = 0; index < items.size(); ++index) {
    const ProductItem& item = items[index];
    ProductEntry entry;
    entry.utf8Name = item.utf8Name;
    entry.directory = item.kind == ContentKind::Directory;
    if (!Utf8ToGbk(entry.utf8Name, entry.gbkName)) {
      error = "the name " + entry.utf8Name + " has no GBK form";
      return false;
    }
    if (item.kind == ContentKind::MainProgram) {
      ArchiveData program;
      if (!ReadArchiveFile(mainProgramPath, program) || program.empty()) {
        error = "cannot read the main program " + mainProgramPath;
        return false;
      }
      entry.content.assign(program.begin(), program.end());
    } else if (!entry.directory) {
      // The seed is the base plus the table index, so inserting or moving an item changes the
      // bytes of those whose index shifts.
      entry.content = MakeProductContent(item.kind, item.size, kSeedBase + index, entry.utf8Name);
    }
    entries.push_back(std::move(entry));
  }
  return true;
}
