/*
 * Walks the product folder's tree on disk and adds to the journal the renames it does not list
 * yet. Each moved-aside name is split into path and suffix; the suffix's distance from the run's
 * tag must equal the count of that path's entries in movesNotMade. The journal is both the
 * evidence and the result, so its paths must already be in the listing's spelling.
 */
#include "installation/JournalRecovery.h"

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "text/MovedAsideName.h"
#include "text/PathCompare.h"
#include "text/TextConversion.h"
#include "win/FolderListing.h"
#include "win/LinkFreeFolder.h"

namespace {

// The tag of a moved-aside name's suffix (IsMovedAsideName holds).
std::uint32_t SuffixTag(std::wstring_view name) {
  std::uint32_t tag = 0;
  for (const wchar_t digit : name.substr(name.size() - 8))
    tag = (tag << 4) | static_cast<std::uint32_t>(digit <= L'9' ? digit - L'0' : digit - L'a' + 10);
  return tag;
}

}  // namespace

void RecoverMovesByTag(Journal& journal) {
  if (journal.asideTag == 0)
    return;
  std::wstring product;
  if (!GbkToWideExact(journal.productFolder, product) || product.size() < 2)
    return;
  // The final backslash goes because each child is joined with its own; the size check above
  // leaves at least one character.
  product.pop_back();
  const auto attemptOf = [&](const AnsiText& path) {
    const std::wstring key = PathKey(path);
    return static_cast<std::uint32_t>(
        std::count_if(journal.movesNotMade.begin(), journal.movesNotMade.end(),
                      [&](const AnsiText& other) { return PathKey(other) == key; }));
  };
  const auto named = [&](const AnsiText& aside) {
    const auto same = [&](const JournalMovedAside& moved) { return SamePath(moved.aside, aside); };
    return std::any_of(journal.movedAside.begin(), journal.movedAside.end(), same) ||
           std::any_of(journal.foldersMovedAside.begin(), journal.foldersMovedAside.end(), same);
  };
  std::vector<std::wstring> pending = {product};
  std::vector<FolderChild> children;
  while (!pending.empty()) {
    const std::wstring folder = std::move(pending.back());
    pending.pop_back();
    DWORD error = ERROR_SUCCESS;
    // A folder that cannot be listed is passed over, and the rest of the tree is still searched.
    if (!ListFolder(folder, children, error))
      continue;
    for (const FolderChild& child : children) {
      if (IsLinkAttributes(child.attributes))
        continue;
      const bool isFolder = (child.attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
      const std::wstring_view name = child.name;
      if (!IsMovedAsideName(name)) {
        if (isFolder)
          pending.push_back(folder + L'\\' + child.name);
        continue;
      }
      // Unsigned, so it wraps: tag ffffffff with suffix 00000000 gives attempt 1, while a suffix
      // just below the tag gives a huge number that the limit below refuses.
      const std::uint32_t attempt = SuffixTag(name) - journal.asideTag;
      AnsiText aside;
      AnsiText path;
      if (attempt >= kMovedAsideNamesTried || !WideToGbkExact(folder + L'\\' + child.name, aside) ||
          !WideToGbkExact(
              folder + L'\\' + child.name.substr(0, name.size() - kMovedAsideSuffixLength), path) ||
          attemptOf(path) != attempt || named(aside))
        continue;
      (isFolder ? journal.foldersMovedAside : journal.movedAside).push_back({path, aside});
    }
  }
}
