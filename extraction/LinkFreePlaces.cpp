/*
 * Turns an absolute path into an opened folder plus a relative path, then opens, deletes or
 * renames the object through that folder. PlaceOf chooses the folder and keeps it for later paths,
 * so files under one top folder share a single opened folder. The functions taking a place first
 * deal with a folder that could not be opened, telling a missing one from a refused one, since a
 * deletion counts the first as done and the second as failed. A place points into its
 * LinkFreePlaces and must not outlive it.
 */
#include "extraction/LinkFreePlaces.h"

#include <string_view>
#include <tuple>

#include "text/PathCompare.h"
#include "text/TextConversion.h"
#include "win/OpenedRename.h"
#include "win/WidePath.h"

namespace {

// DELETE is the right Windows asks for when an object is renamed through its handle.
constexpr DWORD kChangeAccess = DELETE | FILE_READ_ATTRIBUTES | FILE_WRITE_ATTRIBUTES;

bool StartsWithFolder(const std::wstring& path, const std::wstring& folder) {
  return path.size() > folder.size() &&
         CompareStringOrdinal(path.c_str(), static_cast<int>(folder.size()), folder.c_str(),
                              static_cast<int>(folder.size()), TRUE) == CSTR_EQUAL;
}

bool IsMissingError(DWORD error) {
  return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

}  // namespace

LinkFreePlaces::LinkFreePlaces(const std::wstring& destination)
    : destination_(PlainPathForm(destination)) {
  if (!destination_.empty())
    destination_ = WithFinalBackslash(std::move(destination_));
}

std::optional<LinkFreePlace> LinkFreePlaces::PlaceOf(const std::wstring& absolute) {
  const std::wstring path = PlainPathForm(absolute);
  std::size_t separator = std::wstring::npos;
  if (!destination_.empty() && StartsWithFolder(path, destination_))
    separator = path.find(L'\\', destination_.size());
  if (separator == std::wstring::npos || separator + 1 >= path.size())
    separator = path.rfind(L'\\');
  if (separator == std::wstring::npos || separator == 0 || separator + 1 >= path.size())
    return std::nullopt;
  const std::wstring folder = path.substr(0, separator);
  const std::wstring key = WidePathKey(folder);
  for (const auto& [known, linkFree] : folders_) {
    if (known == key)
      return LinkFreePlace{&linkFree, folder + L'\\', path.substr(separator + 1)};
  }
  // Built in place at the end of a deque, which leaves the existing elements where they are, so
  // the folder pointers in places given earlier stay valid.
  folders_.emplace_back(std::piecewise_construct, std::forward_as_tuple(key),
                        std::forward_as_tuple(ExtendedPathForm(folder)));
  return LinkFreePlace{&folders_.back().second, folder + L'\\', path.substr(separator + 1)};
}

std::optional<LinkFreePlace> LinkFreePlaces::PlaceOf(const AnsiText& absolute) {
  std::wstring wide;
  // An inexact conversion could name a different file, so such a path gets no place.
  if (absolute.empty() || !GbkToWideExact(absolute, wide))
    return std::nullopt;
  return PlaceOf(wide);
}

OpenedBelow OpenAt(const LinkFreePlace& place, DWORD access) {
  if (!place.folder->Valid()) {
    // The folder could not be opened: gone, or refused.
    const DWORD attributes = GetFileAttributesW(place.folder->Path().c_str());
    const DWORD error = GetLastError();
    // The error code means something only when the attributes could not be read; a folder that
    // answers is there but was refused.
    const bool missing = attributes == INVALID_FILE_ATTRIBUTES && IsMissingError(error);
    SetLastError(missing ? ERROR_PATH_NOT_FOUND : ERROR_ACCESS_DENIED);
    return {missing ? BelowFolder::kMissing : BelowFolder::kRefused, UniqueHandle()};
  }
  return place.folder->Open(place.relative, access);
}

namespace {

// A place whose folder could not be opened: kGone when that folder is gone.
TreeRemoval WithoutFolder(const LinkFreePlace& place) {
  // The folder is known to be invalid here, so OpenAt opens nothing and the access asked for does
  // not matter.
  return OpenAt(place, FILE_READ_ATTRIBUTES).outcome == BelowFolder::kMissing
             ? TreeRemoval::kGone
             : TreeRemoval::kStands;
}

}  // namespace

TreeRemoval DeleteFileAt(const LinkFreePlace& place) {
  if (!place.folder->Valid())
    return WithoutFolder(place);
  return RemoveObjectBelow(*place.folder, place.relative, false);
}

TreeRemoval RemoveEmptyFolderAt(const LinkFreePlace& place) {
  if (!place.folder->Valid())
    return WithoutFolder(place);
  // Only a folder: a file that stands at a created folder's path is not one.
  const DWORD attributes =
      GetFileAttributesW(ExtendedPathForm(place.base + place.relative).c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES)
    return TreeRemoval::kGone;
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0)
    return TreeRemoval::kStands;
  return RemoveObjectBelow(*place.folder, place.relative, true);
}

TreeRemoval RenameAt(const LinkFreePlace& place, const std::wstring& target) {
  OpenedBelow opened = OpenAt(place, kChangeAccess);
  switch (opened.outcome) {
    case BelowFolder::kMissing:
      // Unlike a deletion, a rename that finds nothing has failed, so a missing object is kStands
      // here and not kGone.
      SetLastError(ERROR_FILE_NOT_FOUND);
      return TreeRemoval::kStands;
    case BelowFolder::kThroughLink:
      return TreeRemoval::kThroughLink;
    case BelowFolder::kRefused:
      return TreeRemoval::kStands;
    case BelowFolder::kOpened:
      break;
  }
  // The rename acts on the handle that was checked, so nothing put at the path in the meantime is
  // moved instead. kGone means the object has left its old name.
  return RenameOpenedObject(opened.handle.Get(), ExtendedPathForm(target)) ? TreeRemoval::kGone
                                                                           : TreeRemoval::kStands;
}
