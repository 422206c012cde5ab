#pragma once
// Where an extraction with a record moves aside, renames back and deletes:
// always the very object opened through win/LinkFreeFolder.h (opened as
// itself, and taken only when its final path is exactly the path asked
// for), so that no link's target is ever moved, replaced or deleted. Under
// Wine 8 a Unix link to a file shows as a plain file and every call by its
// path acts on its target; only its final path tells it.
//
// A path below one of the destination's children (the entries' top folders,
// the product folder) is checked below that top folder: neither it nor any
// folder between is a link. The top folder itself and the destination may
// be links (their owner's choice), so any other path (the top folder, the
// destination and its parents, or every path when there is no destination)
// is checked below its own parent: its last component is no link.

#include <windows.h>

#include <deque>
#include <optional>
#include <string>
#include <utility>

#include "text/ByteBlock.h"
#include "win/LinkFreeFolder.h"
#include "win/TreeRemoval.h"

// Where one path is reached: its folder and its path below it.
struct LinkFreePlace {
  const LinkFreeFolder* folder;  // owned by the LinkFreePlaces that gave it
  std::wstring base;             // the folder's path as given, with its final backslash
  std::wstring relative;         // below the folder, no leading backslash
};

class LinkFreePlaces {
 public:
  // destination: absolute (the wide form), with or without its final
  // backslash; empty when none.
  explicit LinkFreePlaces(const std::wstring& destination);
  LinkFreePlaces(const LinkFreePlaces&) = delete;
  LinkFreePlaces& operator=(const LinkFreePlaces&) = delete;

  // The place of an absolute wide path; a record's GBK path converted
  // exactly. None for a path with no folder above it or no exact form.
  // Folders are opened once and kept: not for several threads at once; the
  // places it gave may be used from any thread while it lives.
  std::optional<LinkFreePlace> PlaceOf(const std::wstring& absolute);
  std::optional<LinkFreePlace> PlaceOf(const AnsiText& absolute);

 private:
  std::wstring destination_;  // with its final backslash; empty when none
  std::deque<std::pair<std::wstring, LinkFreeFolder>> folders_;  // by their path
};

// What the object at a place is, opened as itself.
OpenedBelow OpenAt(const LinkFreePlace& place, DWORD access);

// Deletes the file at the place (read-only too), as itself
// (win/TreeRemoval.h, RemoveObjectBelow): kGone also when it was not there
// (or its folder is gone), kThroughLink when it lies behind a link (left as
// it is; where the system opens links as themselves, a link is deleted as
// the link), kStands when it stays (in use, a folder there), with the
// system's error.
TreeRemoval DeleteFileAt(const LinkFreePlace& place);

// Removes the folder at the place, as itself, when it is an empty folder;
// kGone also when nothing is there.
TreeRemoval RemoveEmptyFolderAt(const LinkFreePlace& place);

// Renames the file or folder at the place to `target` (absolute, the wide
// form), never replacing anything: kGone once renamed, kThroughLink for a
// link (nothing renamed), kStands with the system's error otherwise
// (ERROR_ALREADY_EXISTS for a taken name, ERROR_FILE_NOT_FOUND when nothing
// is there).
TreeRemoval RenameAt(const LinkFreePlace& place, const std::wstring& target);
