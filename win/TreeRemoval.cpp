#include "win/TreeRemoval.h"

#include <vector>

#include "win/FindHandle.h"
#include "win/OpenedDeletion.h"

namespace {

constexpr DWORD kRemovalAccess = DELETE | FILE_READ_ATTRIBUTES | FILE_WRITE_ATTRIBUTES;
// A folder another deleter is still emptying is tried this many times, this
// many milliseconds apart.
constexpr int kFolderAttempts = 5;
constexpr DWORD kFolderRetryMilliseconds = 20;

struct Child {
  std::wstring name;
  DWORD attributes;
};

// The names in the folder at path, "." and ".." passed over; false when it
// cannot be listed (gone meanwhile: missing).
bool ListChildren(const std::wstring& path, std::vector<Child>& children, bool& missing) {
  children.clear();
  WIN32_FIND_DATAW data;
  FindHandle search(FindFirstFileExW((path + L"\\*").c_str(), FindExInfoBasic, &data,
                                     FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH));
  if (!search) {
    const DWORD error = GetLastError();
    missing = error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
    return false;
  }
  do {
    const std::wstring name = data.cFileName;
    if (name != L"." && name != L"..")
      children.push_back({name, data.dwFileAttributes});
  } while (FindNextFileW(search.Get(), &data));
  return true;
}

TreeRemoval Worse(TreeRemoval a, TreeRemoval b) {
  return static_cast<int>(a) > static_cast<int>(b) ? a : b;
}

// The object at relative opened for its removal; kGone with no handle when
// nothing is there.
TreeRemoval OpenForRemoval(const LinkFreeFolder& folder, const std::wstring& relative,
                           OpenedBelow& opened, DWORD& attributes) {
  opened = folder.Open(relative, kRemovalAccess);
  switch (opened.outcome) {
    case BelowFolder::kMissing:
      return TreeRemoval::kGone;
    case BelowFolder::kThroughLink:
      return TreeRemoval::kThroughLink;
    case BelowFolder::kRefused:
      return TreeRemoval::kStands;
    case BelowFolder::kOpened:
      break;
  }
  FILE_BASIC_INFO basic{};
  if (!GetFileInformationByHandleEx(opened.handle.Get(), FileBasicInfo, &basic, sizeof basic))
    return TreeRemoval::kStands;
  attributes = basic.FileAttributes;
  return IsLinkAttributes(attributes) ? TreeRemoval::kThroughLink : TreeRemoval::kStands;
}

TreeRemoval RemoveObject(const LinkFreeFolder& folder, const std::wstring& relative) {
  OpenedBelow opened{BelowFolder::kMissing, UniqueHandle()};
  DWORD attributes = 0;
  TreeRemoval found = OpenForRemoval(folder, relative, opened, attributes);
  if (opened.outcome != BelowFolder::kOpened || found == TreeRemoval::kThroughLink)
    return found;
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0)
    return DeleteOpenedObject(opened.handle.Get()) ? TreeRemoval::kGone : TreeRemoval::kStands;
  // A folder is listed while no handle with delete access is open on it (a
  // listing shares no deletion under Wine), and opened again, as itself,
  // once what was in it is gone.
  opened.handle.Reset();
  std::vector<Child> children;
  for (int attempt = 0; attempt < kFolderAttempts; ++attempt) {
    if (attempt > 0)
      Sleep(kFolderRetryMilliseconds);
    bool missing = false;
    if (!ListChildren(folder.Path() + relative, children, missing))
      return missing ? TreeRemoval::kGone : TreeRemoval::kStands;
    TreeRemoval below = TreeRemoval::kGone;
    for (const Child& child : children) {
      // A link is left as it is listed; one that shows as none here (Wine's
      // link to a file) is caught by the final path when it is opened.
      below = Worse(below, IsLinkAttributes(child.attributes)
                               ? TreeRemoval::kThroughLink
                               : RemoveObject(folder, relative + L"\\" + child.name));
    }
    if (below != TreeRemoval::kGone)
      return below;
    found = OpenForRemoval(folder, relative, opened, attributes);
    if (opened.outcome != BelowFolder::kOpened || found == TreeRemoval::kThroughLink)
      return found;
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0)
      return TreeRemoval::kStands;
    if (DeleteOpenedObject(opened.handle.Get()))
      return TreeRemoval::kGone;
    if (GetLastError() != ERROR_DIR_NOT_EMPTY)
      return TreeRemoval::kStands;
    opened.handle.Reset();
  }
  return TreeRemoval::kStands;
}

}  // namespace

TreeRemoval RemoveTreeBelow(const LinkFreeFolder& folder, const std::wstring& relative) {
  if (relative.empty())
    return TreeRemoval::kStands;
  return RemoveObject(folder, relative);
}
