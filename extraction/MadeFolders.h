#pragma once
// The folders one extraction walk made or passed whole through
// EnsureDirectoryPath, so that a directory entry right below one of them is
// made with one CreateDirectoryW instead of the prefix walk.
//
// EnsureDirectoryPath tests every backslash-ended prefix of a path from the
// drive on, one GetFileAttributesW each, and under Wine each test resolves
// its path component by component: a directory entry ten folders deep costs
// about fifty lookups. Below a folder the walk itself made or passed whole,
// every prefix is known to pass, and EnsureDirectoryPath would only test and
// create the last one: CreateDirectoryRecursive does the same with the same
// answers (an existing folder or file at the path counts as done). A folder
// is remembered only when EnsureDirectoryPath or such a CreateDirectoryW
// answered true for it, never because it merely exists: under a UNC path
// EnsureDirectoryPath refuses what exists, and keeps refusing.
//
// Paths are the wide forms the walk hands to the file functions; a folder is
// kept without a final backslash, and only a parent written exactly so (no
// doubled separator, no "." or case change) is recognised.

#include <string>
#include <unordered_set>

class RecordKeeper;

class MadeFolders {
 public:
  // EnsureDirectoryPath on path; on success the folder is remembered.
  bool Ensure(const std::wstring& path, RecordKeeper* recorder);
  // A directory entry's folder at path: made with CreateDirectoryRecursive
  // when its parent is remembered, else the existence test and
  // EnsureDirectoryPath of the walk. With a recorder, the recorder meets
  // the folder first (RecordKeeper::EnterFolder), which may move an
  // existing one aside whole and make it anew: then it is remembered at
  // once. True when it exists afterwards as the walk's rule counts it.
  bool EnsureEntryFolder(const std::wstring& path, RecordKeeper* recorder);

 private:
  void Remember(const std::wstring& path);

  std::unordered_set<std::wstring> folders;
};
