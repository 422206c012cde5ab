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

#include <functional>
#include <string>
#include <vector>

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

// A file found in a moved-aside tree that is not the product's (it was put
// there by someone else, before or after the tree was moved): given back
// into the new tree instead of deleted.
struct GivenBack {
  std::wstring from;  // below the folder: where it lay in the moved-aside tree
  std::wstring to;    // below the folder: where it lies now
  bool beside;        // its own name in the new tree was taken: kept beside that file as `to`
};

// Whether the file at a path below the folder (in the new tree) is the
// product's: one the installation that made the new tree wrote there.
using ProductFileTest = std::function<bool(const std::wstring& relative)>;

// Removes the moved-aside tree folder.Path() + asideRelative, whose folder
// was made anew at folder.Path() + newRelative, checked against the record
// when it is deleted: a file at r in it (any depth) is deleted only when
// isProductFile(newRelative + "\" + r); any other is moved, as itself,
// to newRelative + "\" + r (the folders on the way made as needed, none
// passed through a link), or, where a file stands at that name, beside it
// under the name with " (2)", " (3)", ... before its extension, as the
// shell keeps both files of a name; each such move is added to givenBack.
// A file that cannot be given back stays, and so does the tree. A link is
// left as RemoveTreeBelow leaves it. asideRelative naming a file: removed
// as a file.
TreeRemoval RemoveMovedTree(const LinkFreeFolder& folder, const std::wstring& asideRelative,
                            const std::wstring& newRelative, const ProductFileTest& isProductFile,
                            std::vector<GivenBack>& givenBack);
