#pragma once
// Reaching what lies below a folder without passing through a link. A
// junction or a symbolic link placed below a folder (one that every user of
// the machine may write, such as C:\Soft) would lead a removal, a rename or
// a write to where it points. The last component is opened itself
// (FILE_FLAG_OPEN_REPARSE_POINT), and the object opened is taken only when
// its final path (GetFinalPathNameByHandleW, in which the system has
// resolved every link) is the folder's own final path followed by exactly
// the relative path asked for, letter case aside.
//
// Wine 8 honours no FILE_FLAG_OPEN_REPARSE_POINT: a Unix symbolic link in a
// drive is always followed, and deleting or renaming the link deletes or
// renames its target. It shows a link to a folder with
// FILE_ATTRIBUTE_REPARSE_POINT but a link to a file with none, and its
// CreateSymbolicLinkW makes nothing (and says it did); junctions cannot be
// made (FSCTL_SET_REPARSE_POINT answers ERROR_NOT_SUPPORTED). Its final paths
// are resolved, though, so the comparison above sees every such link.

#include <windows.h>

#include <string>

#include "win/UniqueHandle.h"

// True for the attributes of a link: a junction, a symbolic link, any other
// reparse point (INVALID_FILE_ATTRIBUTES is none).
bool IsLinkAttributes(DWORD attributes);

// The final path of an open file or folder in its DOS form ("C:\a\b", or
// "\\server\share\a" for a network path), without the "\\?\" prefix; empty
// when the system cannot say.
std::wstring FinalPathOf(HANDLE object);

enum class BelowFolder {
  kOpened,       // the handle is the object the relative path names
  kMissing,      // nothing there (ERROR_FILE_NOT_FOUND, ERROR_PATH_NOT_FOUND)
  kThroughLink,  // the path passes through a link below the folder
  kRefused,      // it cannot be opened (in use without sharing, no access)
};

struct OpenedBelow {
  BelowFolder outcome;  // what the open found
  UniqueHandle handle;  // open only for kOpened
};

class LinkFreeFolder {
 public:
  // folder: an absolute path, with or without its final backslash. The folder
  // itself may be reached through a link (that is its owner's choice); what
  // lies below it may not.
  explicit LinkFreeFolder(const std::wstring& folder);

  // False when the folder's final path cannot be had: nothing opens below it.
  bool Valid() const { return !final_.empty(); }
  // The folder as given, with its final backslash.
  const std::wstring& Path() const { return spelled_; }

  // Opens Path() + relative (no leading backslash; "." and ".." components
  // are the caller's to refuse) for access, with every sharing mode, a
  // folder as well as a file, the last component never followed.
  OpenedBelow Open(const std::wstring& relative, DWORD access) const;

 private:
  std::wstring spelled_;  // as given, ending in a backslash
  std::wstring final_;    // its final path, ending in a backslash; empty when unknown
};
