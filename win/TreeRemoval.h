#pragma once
// Removing a file, or a folder with its whole tree, that lies below a
// folder, never through a link (and the one-object removal it is made of): every object is opened
// through LinkFreeFolder.h and deleted as the very object opened (OpenedDeletion.h). A link inside
// the tree (any reparse point, and under Wine a Unix link that the final path shows) is left, and
// so is every folder above it: the tree then stands, and a later removal takes what is left.
//
// Another process may delete the same tree at the same time (the
// uninstaller's leftover finisher and the next installation or the
// uninstaller): what vanished meanwhile is gone, not an error, and a folder
// that is not empty yet (a file another deleter has marked but not closed)
// is tried again a few times.

#include <string>

#include "win/LinkFreeFolder.h"

enum class TreeRemoval {
  kGone,         // removed now, or not there
  kStands,       // something stays: in use, refused, or a folder not empty
  kThroughLink,  // a link stands in the tree (or in its place) and was left
};

// Removes folder.Path() + relative (no leading backslash, no "." or ".."):
// a file (read-only too), or a folder after everything below it.
TreeRemoval RemoveTreeBelow(const LinkFreeFolder& folder, const std::wstring& relative);

// Removes the one object at folder.Path() + relative, as itself: a file, a
// link where the system opens links as themselves (the link, never where it
// points), or, with folders, an empty folder. A plain folder in the place
// of a file (folders false) stays: kStands.
TreeRemoval RemoveObjectBelow(const LinkFreeFolder& folder, const std::wstring& relative,
                              bool folders);
