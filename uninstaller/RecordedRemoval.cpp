#include "uninstaller/RecordedRemoval.h"

#include <windows.h>

#include <string>
#include <string_view>
#include <vector>

#include "text/MovedAsideName.h"
#include "text/PathCompare.h"
#include "text/TextConversion.h"
#include "win/FileCalls.h"
#include "win/IndexSpread.h"
#include "win/LinkFreeFolder.h"

namespace {

// The path below the product folder, in UTF-16; empty when it is not below
// it or has no exact UTF-16 form.
std::wstring RelativeWide(const AnsiText& path, const std::wstring& productFolder) {
  std::wstring wide;
  if (!GbkToWideExact(path, wide) || wide.size() <= productFolder.size() ||
      CompareStringOrdinal(wide.c_str(), static_cast<int>(productFolder.size()),
                           productFolder.c_str(), static_cast<int>(productFolder.size()),
                           TRUE) != CSTR_EQUAL)
    return {};
  return wide.substr(productFolder.size());
}

bool StillStands(const std::wstring& path) {
  return !PathIsMissing(path);
}

}  // namespace

PlannedFiles::PlannedFiles(const RemovalPlan& plan, const std::wstring& productFolder)
    : folder_(productFolder) {
  for (const RecordedFile& file : plan.files)
    keys_.insert(PathKey(file.path));
}

bool PlannedFiles::Holds(const std::wstring& relative) const {
  return keys_.count(WidePathKey(folder_ + relative)) != 0;
}

TreeRemoval RemoveLeftover(const LinkFreeFolder& folder, const AnsiText& leftover,
                           const PlannedFiles& productFiles, std::vector<GivenBack>& givenBack) {
  const std::wstring relative = RelativeWide(leftover, folder.Path());
  if (relative.empty())
    return TreeRemoval::kStands;
  // Only a moved-aside name is removed as a tree; any other leftover is a
  // file, and a folder in its place stays.
  const std::wstring_view name = std::wstring_view(relative).substr(relative.rfind(L'\\') + 1);
  if (!IsMovedAsideName(name))
    return RemoveObjectBelow(folder, relative, false);
  const std::wstring newFolder = relative.substr(0, relative.size() - kMovedAsideSuffixLength);
  return RemoveMovedTree(
      folder, relative, newFolder,
      [&](const std::wstring& path) { return productFiles.Holds(path); }, givenBack);
}

RemovalOutcome RemoveRecordedFiles(const RemovalPlan& plan, const AnsiText& productFolder) {
  RemovalOutcome outcome;
  for (const AnsiText& path : plan.skipped)
    outcome.notRemoved.push_back(path);
  const std::wstring wideFolder = GbkToWideString(productFolder);
  const LinkFreeFolder folder(wideFolder);
  // Over a few threads (win/IndexSpread.h), each outcome in its file's
  // place. A folder now in a recorded file's place is not removed as one.
  std::vector<TreeRemoval> outcomes(plan.files.size(), TreeRemoval::kGone);
  auto removeFile = [&](std::size_t index) {
    outcomes[index] =
        RemoveObjectBelow(folder, RelativeWide(plan.files[index].path, wideFolder), false);
  };
  SpreadOverThreads(plan.files.size(), removeFile);
  for (std::size_t index = 0; index < plan.files.size(); ++index) {
    if (outcomes[index] != TreeRemoval::kGone) {
      outcome.left.files.push_back(plan.files[index]);
      outcome.notRemoved.push_back(plan.files[index].path);
    }
  }
  // The moved-aside originals an installation could not delete go as well;
  // a file that only looks like one (the user's "X.~replaced") is no
  // leftover unless the record names it.
  const PlannedFiles productFiles(plan, wideFolder);
  for (const AnsiText& leftover : plan.leftovers) {
    if (RemoveLeftover(folder, leftover, productFiles, outcome.givenBack) != TreeRemoval::kGone) {
      outcome.left.leftovers.push_back(leftover);
      outcome.notRemoved.push_back(leftover);
    }
  }
  for (const AnsiText& inside : plan.inside) {
    const TreeRemoval removal = RemoveObjectBelow(folder, RelativeWide(inside, wideFolder), true);
    if (removal != TreeRemoval::kGone)
      outcome.left.folders.push_back(inside);
    // A folder that keeps the user's files stays without a word; a link
    // that could not be removed as itself is named.
    if (removal == TreeRemoval::kThroughLink)
      outcome.notRemoved.push_back(inside);
  }
  if (plan.productFolderRecorded)
    outcome.finishing.push_back(productFolder.substr(0, productFolder.size() - 1));
  for (const AnsiText& parent : plan.parents) {
    std::wstring path;
    if (!GbkToWideExact(parent, path))
      continue;
    if (!RemoveDirectoryW(path.c_str()) && StillStands(path))
      outcome.finishing.push_back(parent);
  }
  outcome.left.folders.insert(outcome.left.folders.end(), outcome.finishing.begin(),
                              outcome.finishing.end());
  return outcome;
}
