/*
 * Sorts a record's entries into what the uninstaller may act on and what it leaves. PlanRemoval
 * passes files, leftovers and folders through the same first gates, a believed record and a plain
 * path, then places each by where it lies relative to the product folder. Folder lists end up
 * deepest first, because a directory can be removed only once its subfolders are gone.
 */
#include "uninstaller/RemovalPlan.h"

#include <algorithm>

#include "installation/ProductFiles.h"
#include "text/PathCompare.h"
#include "text/PathText.h"

namespace {

// No "." or ".." component and no forward slash, which the file functions
// would also take for a separator. A GBK trail byte is 0x40 or above, so a
// 0x2F byte is always the slash itself.
bool IsPlainPath(const AnsiText& path) {
  if (path.find('/') != AnsiText::npos)
    return false;
  const std::vector<AnsiText> segments = SplitPathSegments(path);
  return std::none_of(segments.begin(), segments.end(),
                      [](const AnsiText& segment) { return segment == "." || segment == ".."; });
}

// folder (without a final backslash) is one of the parents of child (with
// its final backslash).
bool IsParentOf(const AnsiText& folder, const AnsiText& child) {
  // The added backslash makes the prefix end at a whole component: "C:\App" is a parent of
  // "C:\App\Bin\" but not of "C:\Apple\". The second test keeps a folder from being its own
  // parent.
  return PathStartsWith(child, folder + "\\") && !SamePath(folder + "\\", child);
}

std::size_t Depth(const AnsiText& folder) {
  return SplitPathSegments(folder).size();
}

// Folders of equal depth keep the record's order.
void SortDeepestFirst(std::vector<AnsiText>& folders) {
  std::stable_sort(folders.begin(), folders.end(),
                   [](const AnsiText& a, const AnsiText& b) { return Depth(a) > Depth(b); });
}

}  // namespace

RemovalPlan PlanRemoval(const InstallationRecord& record, const AnsiText& productFolder,
                        RecordPlace place) {
  RemovalPlan plan{};
  const bool believed = place != RecordPlace::kElsewhere;
  const AnsiText recordedFolder = record.place ? record.place->productFolder + "\\" : productFolder;
  for (const RecordedFile& file : record.files) {
    const bool ours = believed && IsPlainPath(file.path) &&
                      PathStartsWith(file.path, productFolder) &&
                      !SamePath(file.path, productFolder) &&
                      !SamePath(file.path, UninstallerPath(productFolder)) &&
                      !SamePath(file.path, RecordPath(productFolder));
    if (ours)
      plan.files.push_back(file);
    else
      plan.skipped.push_back(file.path);
  }
  for (const AnsiText& leftover : record.leftovers) {
    if (believed && IsPlainPath(leftover) && PathStartsWith(leftover, productFolder))
      plan.leftovers.push_back(leftover);
    else
      plan.skipped.push_back(leftover);
  }
  for (const AnsiText& folder : record.folders) {
    const bool plain = believed && IsPlainPath(folder);
    // Both places count, since after a move the recorded parents may differ from the present ones.
    // With kHere a parent is planned, with kMovedHere it goes into no list at all, and with
    // kElsewhere it is skipped like everything else.
    const bool parent = IsParentOf(folder, productFolder) || IsParentOf(folder, recordedFolder);
    if (plain && SamePath(folder + "\\", productFolder))
      plan.productFolderRecorded = true;
    else if (plain && PathStartsWith(folder, productFolder))
      plan.inside.push_back(folder);
    else if (plain && parent && place == RecordPlace::kHere)
      plan.parents.push_back(folder);
    else if (!(plain && parent && place == RecordPlace::kMovedHere))
      plan.skipped.push_back(folder);
  }
  SortDeepestFirst(plan.inside);
  SortDeepestFirst(plan.parents);
  return plan;
}
