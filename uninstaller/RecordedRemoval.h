#pragma once
// Removing what a record lists, and only that. A file is removed whatever
// its content now is (the user may have changed it); a file the user added is
// not in the record and stays, and so does every folder it keeps from being
// empty.
//
// A record is only believed within its own installation: a file must lie
// inside the product folder the record sits in, a folder must be that
// folder, lie inside it or be one of its parents (an installation creates
// the directory it was given and that directory's missing parents). Any
// other path, or one with a "." or ".." component or a forward slash, or one
// that is not whole GBK (GbkToWideExact refuses it), is ignored: a damaged
// or altered record cannot remove anything elsewhere. The
// uninstaller and the record themselves are removed last, by the finishing
// copy (SelfRemoval.h), never here.

#include "installation/InstallationRecord.h"

// Removes the recorded files and leftovers (moved-aside originals an
// installation could not delete), then the recorded folders that are
// empty, the deepest first. The result is what is left of the record: the
// files that could not be removed (held open by a program, for example), and the recorded folders
// that still exist. A path that is already gone counts as removed.
InstallationRecord RemoveRecordedFiles(const InstallationRecord& record,
                                       const AnsiText& productFolder);

// The second half alone: the recorded folders that are empty now removed,
// the deepest first; the folders that still exist.
std::vector<AnsiText> RemoveEmptyRecordedFolders(const std::vector<AnsiText>& folders,
                                                 const AnsiText& productFolder);
