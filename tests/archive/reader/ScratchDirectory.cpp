/*
 * Gives a test its own directory and the listing and deleting helpers behind it, with RemoveTree
 * run both before the directory is created and at destruction, so leftovers of an earlier run are
 * cleared first.
 */
#include "tests/archive/reader/ScratchDirectory.h"

#include <algorithm>
#include <vector>

ScratchDirectory::ScratchDirectory(const std::string& name) {
  char current[MAX_PATH];
  const DWORD length = GetCurrentDirectoryA(MAX_PATH, current);
  path = AnsiText(current, length) + "\\" + name;
  RemoveTree(path);
  CreateDirectoryA(path.c_str(), nullptr);
}

ScratchDirectory::~ScratchDirectory() { RemoveTree(path); }

std::vector<AnsiText> ListDirectory(const AnsiText& path) {
  std::vector<AnsiText> names;
  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFileA((path + "\\*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) {
    return names;
  }
  do {
    const AnsiText name = found.cFileName;
    if (name != "." && name != "..") {
      names.push_back(name);
    }
  } while (FindNextFileA(search, &found));
  FindClose(search);
  std::sort(names.begin(), names.end());
  return names;
}

DWORD AttributesOf(const AnsiText& path) { return GetFileAttributesA(path.c_str()); }

bool RemoveTree(const AnsiText& path) {
  const DWORD attributes = AttributesOf(path);
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    return true;
  }
  // Windows refuses to delete read-only files and directories, so the attribute goes first; the
  // directory test below uses the value read before this.
  SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
    return DeleteFileA(path.c_str()) != FALSE;
  }
  // The listing is complete and its search handle closed before anything is deleted. A child that
  // stays makes RemoveDirectoryA fail, so its own result can be ignored.
  for (const AnsiText& name : ListDirectory(path)) {
    RemoveTree(path + "\\" + name);
  }
  return RemoveDirectoryA(path.c_str()) != FALSE;
}
