#pragma once
// The files of folders as one listing of each shows them (win/FolderListing.h:
// FindFirstFileExW, FindExInfoBasic, FIND_FIRST_EX_LARGE_FETCH), for a walk
// that looks at many files of the same folders: each folder is listed the
// first time one of its files is asked for, and answers from that listing
// afterwards (what changes in it later is not seen). Memory: one entry per
// listed name.

#include <string>
#include <unordered_map>

#include "win/FolderListing.h"

class ListedFolders {
 public:
  // The file at path (absolute, as the wide file functions take it, without
  // a final backslash) as its folder's listing shows it; null when the
  // listing has no such name or the folder cannot be listed. Names are
  // compared as the file system compares them (WidePathKey). The answer
  // stays valid until Forget or the end of this object.
  const FolderChild* Find(const std::wstring& path);
  // The same with key, WidePathKey(path), had already.
  const FolderChild* Find(const std::wstring& path, const std::wstring& key);
  // The folder at path (as above) and every folder below it are listed
  // again at their next question: the tree was moved or made anew.
  void ForgetTree(const std::wstring& folder);

 private:
  // By WidePathKey of the folder, then of the name.
  std::unordered_map<std::wstring, std::unordered_map<std::wstring, FolderChild>> folders;
};
