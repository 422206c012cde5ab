#include "win/TreeRemoval.h"

#include <vector>

#include "win/FolderListing.h"
#include "win/IndexSpread.h"
#include "win/OpenedDeletion.h"

namespace {

constexpr DWORD kRemovalAccess = DELETE | FILE_READ_ATTRIBUTES | FILE_WRITE_ATTRIBUTES;
// A folder another deleter is still emptying is tried this many times, this
// many milliseconds apart.
constexpr int kFolderAttempts = 5;
constexpr DWORD kFolderRetryMilliseconds = 20;

TreeRemoval Worse(TreeRemoval a, TreeRemoval b) {
  return static_cast<int>(a) > static_cast<int>(b) ? a : b;
}

// The object at relative, opened as itself for its removal.
struct Reached {
  bool opened = false;                         // handle and attributes are the object's
  TreeRemoval otherwise = TreeRemoval::kGone;  // when not: missing, through a link, refused
  UniqueHandle handle;
  DWORD attributes = 0;
};

Reached Reach(const LinkFreeFolder& folder, const std::wstring& relative) {
  Reached reached;
  OpenedBelow opened = folder.Open(relative, kRemovalAccess);
  switch (opened.outcome) {
    case BelowFolder::kMissing:
      return reached;
    case BelowFolder::kThroughLink:
      reached.otherwise = TreeRemoval::kThroughLink;
      return reached;
    case BelowFolder::kRefused:
      reached.otherwise = TreeRemoval::kStands;
      return reached;
    case BelowFolder::kOpened:
      break;
  }
  FILE_BASIC_INFO basic{};
  if (!GetFileInformationByHandleEx(opened.handle.Get(), FileBasicInfo, &basic, sizeof basic)) {
    reached.otherwise = TreeRemoval::kStands;
    return reached;
  }
  reached.opened = true;
  reached.handle = std::move(opened.handle);
  reached.attributes = basic.FileAttributes;
  return reached;
}

bool IsPlainFolder(DWORD attributes) {
  return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 && !IsLinkAttributes(attributes);
}

TreeRemoval DeleteReached(const Reached& reached) {
  return DeleteOpenedObject(reached.handle.Get()) ? TreeRemoval::kGone : TreeRemoval::kStands;
}

TreeRemoval RemoveTree(const LinkFreeFolder& folder, const std::wstring& relative) {
  Reached reached = Reach(folder, relative);
  if (!reached.opened)
    return reached.otherwise;
  if (IsLinkAttributes(reached.attributes))
    return TreeRemoval::kThroughLink;
  if (!IsPlainFolder(reached.attributes))
    return DeleteReached(reached);
  // A folder is listed while no handle with delete access is open on it (a
  // listing shares no deletion under Wine), and reached again, as itself,
  // once what was in it is gone.
  reached.handle.Reset();
  std::vector<FolderChild> children;
  for (int attempt = 0; attempt < kFolderAttempts; ++attempt) {
    if (attempt > 0)
      Sleep(kFolderRetryMilliseconds);
    DWORD error = ERROR_SUCCESS;
    if (!ListFolder(folder.Path() + relative, children, error))
      return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? TreeRemoval::kGone
                                                                            : TreeRemoval::kStands;
    // A link is left as it is listed; one that shows as none here (Wine's
    // link to a file) is caught by the final path when it is opened. The
    // files go first, side by side; then each folder's tree, one by one.
    TreeRemoval below = TreeRemoval::kGone;
    std::vector<FolderChild> plainFiles;
    for (const FolderChild& child : children) {
      if (IsLinkAttributes(child.attributes))
        below = Worse(below, TreeRemoval::kThroughLink);
      else if ((child.attributes & FILE_ATTRIBUTE_DIRECTORY) == 0)
        plainFiles.push_back(child);
    }
    std::vector<TreeRemoval> outcomes(plainFiles.size(), TreeRemoval::kGone);
    auto removeFile = [&](std::size_t index) {
      outcomes[index] = RemoveTree(folder, relative + L"\\" + plainFiles[index].name);
    };
    SpreadOverThreads(plainFiles.size(), removeFile);
    for (const TreeRemoval outcome : outcomes)
      below = Worse(below, outcome);
    for (const FolderChild& child : children) {
      if (!IsLinkAttributes(child.attributes) && (child.attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
        below = Worse(below, RemoveTree(folder, relative + L"\\" + child.name));
    }
    if (below != TreeRemoval::kGone)
      return below;
    reached = Reach(folder, relative);
    if (!reached.opened)
      return reached.otherwise;
    if (!IsPlainFolder(reached.attributes))
      return IsLinkAttributes(reached.attributes) ? TreeRemoval::kThroughLink
                                                  : TreeRemoval::kStands;
    if (DeleteOpenedObject(reached.handle.Get()))
      return TreeRemoval::kGone;
    if (GetLastError() != ERROR_DIR_NOT_EMPTY)
      return TreeRemoval::kStands;
    reached.handle.Reset();
  }
  return TreeRemoval::kStands;
}

}  // namespace

TreeRemoval RemoveTreeBelow(const LinkFreeFolder& folder, const std::wstring& relative) {
  if (relative.empty())
    return TreeRemoval::kStands;
  return RemoveTree(folder, relative);
}

TreeRemoval RemoveObjectBelow(const LinkFreeFolder& folder, const std::wstring& relative,
                              bool folders) {
  if (relative.empty())
    return TreeRemoval::kStands;
  const Reached reached = Reach(folder, relative);
  if (!reached.opened)
    return reached.otherwise;
  if (!folders && IsPlainFolder(reached.attributes))
    return TreeRemoval::kStands;
  return DeleteReached(reached);
}
