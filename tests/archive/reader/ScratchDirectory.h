#pragma once
// A fresh directory under the test's working directory, removed with all it
// holds (read-only files included) when the object goes.

#include <windows.h>

#include <string>
#include <vector>

#include "text/ByteBlock.h"

class ScratchDirectory {
 public:
  explicit ScratchDirectory(const std::string& name);
  ~ScratchDirectory();
  ScratchDirectory(const ScratchDirectory&) = delete;
  ScratchDirectory& operator=(const ScratchDirectory&) = delete;

  // The absolute path, without a trailing backslash.
  const AnsiText& Path() const { return path; }
  // Path() + "\" + relative.
  AnsiText operator/(const AnsiText& relative) const { return path + "\\" + relative; }

 private:
  AnsiText path;
};

// Removes a file or a directory tree; true when nothing is left.
bool RemoveTree(const AnsiText& path);
// The names in a directory, "." and ".." left out, sorted.
std::vector<AnsiText> ListDirectory(const AnsiText& path);
// GetFileAttributesA, INVALID_FILE_ATTRIBUTES when missing.
DWORD AttributesOf(const AnsiText& path);
