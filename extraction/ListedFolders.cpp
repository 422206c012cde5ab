/*
 * Answers whether a path exists in its folder from listings held in memory. The first lookup in a
 * folder lists it whole, and later ones read that listing, so changes on disk stay unseen until
 * ForgetTree drops it.
 */
#include "extraction/ListedFolders.h"

#include <vector>

#include "win/WidePath.h"
#include "text/PathCompare.h"

const FolderChild* ListedFolders::Find(const std::wstring& path) {
  return Find(path, WidePathKey(path));
}

const FolderChild* ListedFolders::Find(const std::wstring& path, const std::wstring& key) {
  const std::size_t separator = path.rfind(L'\\');
  if (separator == std::wstring::npos || separator + 1 == path.size() || key.size() != path.size())
    return nullptr;
  // Upper-casing keeps every unit in its place: the key's parts are the
  // keys of the folder and of the name.
  auto [listing, added] = folders.try_emplace(key.substr(0, separator));
  // A folder that could not be listed keeps an empty listing, so later lookups in it answer
  // nullptr without another try.
  if (added) {
    std::vector<FolderChild> children;
    DWORD error = ERROR_SUCCESS;
    if (ListFolder(LongPathForm(path.substr(0, separator)), children, error)) {
      listing->second.reserve(children.size());
      for (FolderChild& child : children) {
        std::wstring childKey = WidePathKey(child.name);
        listing->second.emplace(std::move(childKey), std::move(child));
      }
    }
  }
  const auto child = listing->second.find(key.substr(separator + 1));
  // The pointer leads into the kept listing and ends when ForgetTree drops that folder.
  return child == listing->second.end() ? nullptr : &child->second;
}

void ListedFolders::ForgetTree(const std::wstring& folder) {
  const std::wstring key = WidePathKey(folder);
  for (auto listing = folders.begin(); listing != folders.end();) {
    const std::wstring& other = listing->first;
    // Forgetting C:\A drops C:\A and C:\A\B but not C:\AB, whose next character is no backslash.
    // The parent's listing, with its entry for A, stays.
    const bool below = other.size() >= key.size() && other.compare(0, key.size(), key) == 0 &&
                       (other.size() == key.size() || other[key.size()] == L'\\');
    listing = below ? folders.erase(listing) : std::next(listing);
  }
}
