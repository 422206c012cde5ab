#pragma once
// Which existing folders below an extraction's top folder are the archive's
// own, whole tree: the folders a reinstallation may move aside whole
// (MovedAside.h's MoveFolderAside) and create anew, so that every file in
// them is created where none is, instead of moved aside one by one. Nothing
// of the user's may be moved with such a tree, and the result must be the
// one the walk gives file by file, so a folder is covered only when
// - every file in its tree (at any depth) is a path the archive writes as a
//   file entry, and a plain file: not read-only (writing over it fails with
//   ERROR_ACCESS_DENIED), no reparse point (a link below the top folder is
//   refused);
// - every folder in its tree, the folder itself among them, is a folder of
//   the archive (a directory entry or a parent of an entry) and no reparse
//   point;
// - nothing in it is a path the extraction's record holds already (taken
//   over from a killed run's journal: its own, which an undo must find
//   where it is);
// - no file in it is already right (AlreadyRight.h, against the record's
//   installedBefore and the archive's entry for its path): the walk keeps
//   such a file where it is, so its folder is gone into file by file;
// - its tree holds at least one file (moving an empty tree spares nothing).
//
// Paths are compared as the file system compares names (text/PathCompare.h).
// A folder's tree is listed (FindFirstFileExW, FindExInfoBasic with
// FIND_FIRST_EX_LARGE_FETCH) when the walk first asks for it, and that
// listing answers "no" for every folder inside it found not covered: the
// walk meets a folder before anything below it. A subfolder found covered
// there is listed again when the walk asks for it, which may be much later
// (after a large file, after other folders): a file put into it meanwhile
// keeps it from being moved. The window between that listing and the
// rename stays; what comes into a tree in it, or into the moved-aside tree
// later, is given back when the tree is deleted (win/TreeRemoval.h,
// RemoveMovedTree).

#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "archive/ZipReader.h"
#include "extraction/AlreadyRight.h"
#include "text/ByteBlock.h"

struct ExtractionRecord;

class CoveredFolders {
 public:
  // root: the destination, absolute as the wide file functions take it,
  // with its final backslash; names: every entry of the archive; record:
  // what the extraction holds before its walk (nothing of it is moved).
  CoveredFolders(const std::wstring& root, std::vector<ArchiveName> names,
                 const ExtractionRecord& record);

  // folder: an existing folder below the top folder, absolute, without a
  // final backslash, no link. True when it may be moved aside whole.
  bool Covers(const std::wstring& folder);

 private:
  void LearnArchive();
  // Lists the folder at path (key: its WidePathKey) and everything below
  // it, noting each folder's answer; true when its tree is covered but for
  // the rule of the one file. holdsFile: a file lies somewhere in it.
  bool Survey(const std::wstring& path, const std::wstring& key, bool& holdsFile);
  // Whether the walk would keep the file at key (listed as child) where it is.
  bool KeptByTheWalk(const std::wstring& key, const EntryContent& entry,
                     const FolderChild& child) const;

  std::wstring root;
  std::vector<ArchiveName> names;  // until LearnArchive has used them
  // The archive's files by their keys, absolute, with what each would write.
  std::unordered_map<std::wstring, EntryContent> files;
  const InstalledFiles& installed;                 // the record's installedBefore
  std::unordered_set<std::wstring> folders;        // keys of the archive's folders, absolute
  std::unordered_set<std::wstring> own;            // keys of what the record held
  std::unordered_map<std::wstring, bool> answers;  // by folder key, from the surveys
  bool learnt = false;
};
