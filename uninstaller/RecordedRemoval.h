#pragma once
// Removing what a removal plan lists (RemovalPlan.h), and only that. A file
// is removed whatever its content now is (the user may have changed it); a
// file the user added is not in the record and stays, and so does every
// folder it keeps from being empty.
//
// Below the product folder nothing is reached through a link: every file
// and folder is opened through win/LinkFreeFolder.h and deleted as the very
// object opened (win/OpenedDeletion.h). A junction or symbolic link the
// record names is removed as the link where the system opens links as
// themselves; a path that passes through one is never followed, and what
// cannot be reached without following one is left and named. The
// uninstaller and the record themselves are removed last (SelfRemoval.h),
// never here; so is the product folder, which holds them.

#include <string>
#include <unordered_set>
#include <vector>

#include "uninstaller/RemovalPlan.h"
#include "win/LinkFreeFolder.h"
#include "win/TreeRemoval.h"

struct RemovalOutcome {
  InstallationRecord left;           // what a second run would still remove: the files not
                                     // removed, the recorded folders that still stand
  std::vector<AnsiText> notRemoved;  // what the box names: files that could not go, entries
                                     // skipped, links not passed
  std::vector<AnsiText> finishing;   // the product folder (when recorded) and its parents that
                                     // still stand, deepest first: the finishing copy's
  std::vector<GivenBack> givenBack;  // files of moved-aside trees given back, below the folder
};

// The plan's files as RemoveLeftover takes them: the product's.
class PlannedFiles {
 public:
  PlannedFiles(const RemovalPlan& plan, const std::wstring& productFolder);
  // Whether the path below the product folder is one of them.
  bool Holds(const std::wstring& relative) const;

 private:
  std::wstring folder_;                    // the product folder, with its backslash
  std::unordered_set<std::wstring> keys_;  // the files' WidePathKey
};

// Removes one leftover of a plan below the product folder (folder: the
// product folder's LinkFreeFolder): a moved-aside file, or a moved-aside
// folder with its whole tree, never through a link, checked against the
// record as it goes (win/TreeRemoval.h, RemoveMovedTree): a file in it that
// is not one of the record's files in the new folder of its name is given
// back there (added to givenBack), never deleted. kStands for a path that
// is not below the folder.
TreeRemoval RemoveLeftover(const LinkFreeFolder& folder, const AnsiText& leftover,
                           const PlannedFiles& productFiles, std::vector<GivenBack>& givenBack);

// Removes the plan's files and leftovers (moved-aside originals an
// installation could not delete or left to be deleted after it, files or
// folders' trees; RemoveLeftover), then its folders inside the product folder that are empty, then
// its parents that are empty, the deepest first. A path that is already gone counts as removed. The
// product folder (when recorded) and the parents it keeps from being empty stand in `left` and in
// `finishing`.
RemovalOutcome RemoveRecordedFiles(const RemovalPlan& plan, const AnsiText& productFolder);
