#include "win/TreeRemoval.h"

#include <optional>
#include <vector>

#include "win/FolderListing.h"
#include "win/IndexSpread.h"
#include "win/OpenedDeletion.h"
#include "win/OpenedRename.h"
#include "win/WidePath.h"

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

Reached Reach(const LinkFreeFolder& folder, const std::wstring& relative, DWORD access) {
  Reached reached;
  OpenedBelow opened = folder.Open(relative, access);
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

// How a moved-aside tree is sorted while it is removed (RemoveMovedTree);
// none for a plain removal.
struct Sorting {
  const ProductFileTest& isProductFile;
  // Where the tree's root lies in the new tree, and the root's own path.
  std::wstring newRoot;
  std::wstring asideRoot;
};

// How many names beside a taken one are tried.
constexpr int kBesideNames = 99;

// "a\skin.xml" with n gives "a\skin (n).xml"; a name without an
// extension gets " (n)" at its end.
std::wstring BesideName(const std::wstring& relative, int n) {
  const std::size_t separator = relative.rfind(L'\\');
  const std::size_t nameStart = separator == std::wstring::npos ? 0 : separator + 1;
  std::size_t dot = relative.rfind(L'.');
  if (dot == std::wstring::npos || dot <= nameStart)
    dot = relative.size();
  // The digits written out (std::to_wstring would bring in the C library's
  // wide printf).
  std::wstring digits;
  for (int rest = n; rest > 0; rest /= 10)
    digits.insert(digits.begin(), static_cast<wchar_t>(L'0' + rest % 10));
  return relative.substr(0, dot) + L" (" + digits + L")" + relative.substr(dot);
}

// Every folder from the first component of relative down to relative
// itself exists as a plain folder reached without a link, made where
// missing.
TreeRemoval EnsureFoldersBelow(const LinkFreeFolder& folder, const std::wstring& relative) {
  for (std::size_t end = relative.find(L'\\');; end = relative.find(L'\\', end + 1)) {
    const std::wstring prefix = relative.substr(0, end);
    for (int attempt = 0; attempt < 2; ++attempt) {
      const Reached reached = Reach(folder, prefix, FILE_READ_ATTRIBUTES);
      if (reached.opened) {
        if (!IsPlainFolder(reached.attributes))
          return IsLinkAttributes(reached.attributes) ? TreeRemoval::kThroughLink
                                                      : TreeRemoval::kStands;
        break;
      }
      if (reached.otherwise != TreeRemoval::kGone || attempt > 0)
        return reached.otherwise == TreeRemoval::kGone ? TreeRemoval::kStands : reached.otherwise;
      if (!CreateDirectoryW((folder.Path() + prefix).c_str(), nullptr) &&
          GetLastError() != ERROR_ALREADY_EXISTS)
        return TreeRemoval::kStands;
    }
    if (end == std::wstring::npos)
      return TreeRemoval::kGone;
  }
}

// The file at relative (in the moved-aside tree) is not the product's: moved
// as itself to `to` in the new tree, or beside the file that stands there.
TreeRemoval GiveBack(const LinkFreeFolder& folder, const std::wstring& relative,
                     const std::wstring& to, std::optional<GivenBack>& given) {
  const std::wstring toFolder = FolderPartOf(to);
  if (!toFolder.empty()) {
    const TreeRemoval made = EnsureFoldersBelow(folder, toFolder);
    if (made != TreeRemoval::kGone)
      return made;
  }
  const Reached reached = Reach(folder, relative, kRemovalAccess);
  if (!reached.opened)
    return reached.otherwise;
  if (IsLinkAttributes(reached.attributes))
    return TreeRemoval::kThroughLink;
  for (int n = 1; n <= kBesideNames; ++n) {
    const std::wstring name = n == 1 ? to : BesideName(to, n);
    if (RenameOpenedObject(reached.handle.Get(), folder.Path() + name)) {
      given = GivenBack{relative, name, n > 1};
      return TreeRemoval::kGone;
    }
    const DWORD error = GetLastError();
    if (error != ERROR_ALREADY_EXISTS && error != ERROR_FILE_EXISTS)
      return TreeRemoval::kStands;
  }
  return TreeRemoval::kStands;
}

// The new tree's path of a path in the moved-aside tree.
std::wstring InNewTree(const Sorting& sorting, const std::wstring& relative) {
  return sorting.newRoot + relative.substr(sorting.asideRoot.size());
}

TreeRemoval RemoveTree(const LinkFreeFolder& folder, const std::wstring& relative,
                       const Sorting* sorting, std::vector<GivenBack>& givenBack) {
  Reached reached = Reach(folder, relative, kRemovalAccess);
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
    std::vector<std::optional<GivenBack>> given(plainFiles.size());
    auto removeFile = [&](std::size_t index) {
      const std::wstring path = relative + L"\\" + plainFiles[index].name;
      if (sorting != nullptr && !sorting->isProductFile(InNewTree(*sorting, path)))
        outcomes[index] = GiveBack(folder, path, InNewTree(*sorting, path), given[index]);
      else
        outcomes[index] = RemoveTree(folder, path, nullptr, givenBack);
    };
    SpreadOverThreads(plainFiles.size(), removeFile);
    for (std::size_t index = 0; index < plainFiles.size(); ++index) {
      below = Worse(below, outcomes[index]);
      if (given[index])
        givenBack.push_back(*std::move(given[index]));
    }
    for (const FolderChild& child : children) {
      if (!IsLinkAttributes(child.attributes) && (child.attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
        below = Worse(below,
                      RemoveTree(folder, relative + L"\\" + child.name, sorting, givenBack));
    }
    if (below != TreeRemoval::kGone)
      return below;
    reached = Reach(folder, relative, kRemovalAccess);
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
  std::vector<GivenBack> none;
  return RemoveTree(folder, relative, nullptr, none);
}

TreeRemoval RemoveMovedTree(const LinkFreeFolder& folder, const std::wstring& asideRelative,
                            const std::wstring& newRelative, const ProductFileTest& isProductFile,
                            std::vector<GivenBack>& givenBack) {
  if (asideRelative.empty() || newRelative.empty())
    return TreeRemoval::kStands;
  const Sorting sorting{isProductFile, newRelative, asideRelative};
  return RemoveTree(folder, asideRelative, &sorting, givenBack);
}

TreeRemoval RemoveObjectBelow(const LinkFreeFolder& folder, const std::wstring& relative,
                              bool folders) {
  if (relative.empty())
    return TreeRemoval::kStands;
  const Reached reached = Reach(folder, relative, kRemovalAccess);
  if (!reached.opened)
    return reached.otherwise;
  if (!folders && IsPlainFolder(reached.attributes))
    return TreeRemoval::kStands;
  return DeleteReached(reached);
}
