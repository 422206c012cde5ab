#pragma once
// Test-side file trees on real disks: a scratch directory that removes
// itself, and snapshots of a tree to prove what changed and what did not.
// Paths are ANSI (GBK) texts, as the installer hands them to the system.

#include <windows.h>

#include <map>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "text/ByteBlock.h"

// Removes path and everything below it, clearing read-only attributes on the
// way; true when nothing is left. The walk goes by wide names, so whatever
// the process code page cannot hold goes too.
bool RemoveTree(const std::string& path);
bool RemoveTree(const std::wstring& path);

// A directory for one test under the working directory: an earlier run's
// leftover is removed first, and the directory with everything in it is
// removed when the object goes.
class ScratchDirectory {
 public:
  explicit ScratchDirectory(const std::string& name);
  ~ScratchDirectory();
  ScratchDirectory(const ScratchDirectory&) = delete;
  ScratchDirectory& operator=(const ScratchDirectory&) = delete;

  // The absolute path, without a trailing backslash.
  const std::string& Path() const { return path; }
  // Path() + "\" + relative.
  std::string operator/(const std::string& relative) const { return path + "\\" + relative; }

 private:
  std::string path;
};

// What a snapshot keeps of one file or directory.
struct FileTreeEntry {
  bool isDirectory = false;
  DWORD attributes = 0;
  ByteBlock content{};          // files only
  ULONGLONG lastWriteTime = 0;  // files only

  bool operator==(const FileTreeEntry&) const = default;
};

// "dir" or "file, N bytes", with the attributes, for failure messages.
void PrintTo(const FileTreeEntry& entry, std::ostream* out);

// Relative path (backslash-separated) to entry, for everything below root.
using FileTreeSnapshot = std::map<std::string, FileTreeEntry>;

// Everything below root; a subtree whose relative path is `skip` is left out
// (the destination inside a sandbox, for example).
FileTreeSnapshot SnapshotTree(const std::string& root, const std::string& skip = {});

// The three times of a file, as FILETIME values.
struct FileTimes {
  ULONGLONG creation = 0;
  ULONGLONG lastAccess = 0;
  ULONGLONG lastWrite = 0;

  bool operator==(const FileTimes&) const = default;
};

// The times of every file below root, by relative path. No file is opened,
// so looking changes none of them (a later read may: under relatime Linux
// moves a last access time that is not after the change time).
std::map<std::string, FileTimes> SnapshotFileTimes(const std::string& root);
// Gives the file these times; false when it cannot be opened or refuses.
bool SetTimesOf(const std::string& path, const FileTimes& times);
// Times to give a file to see that they survive: creation 2001-01-01 and
// last write 2002-02-02, last access a day ahead of now, which Linux's
// relatime leaves alone when the test reads the file.
FileTimes DistinctFileTimes();

// The relative paths below root whose names end in suffix.
std::vector<std::string> PathsEndingIn(const std::string& root, const std::string& suffix);

// A tree read by wide names, exactly as the file system keeps them, for tests
// whose process code page is not GBK: relative path (backslash-separated) to
// entry, for everything below root.
struct WideTreeEntry {
  bool isDirectory = false;
  ByteBlock content{};  // files only

  bool operator==(const WideTreeEntry&) const = default;
};
void PrintTo(const WideTreeEntry& entry, std::ostream* out);
using WideTreeSnapshot = std::map<std::wstring, WideTreeEntry>;
WideTreeSnapshot SnapshotWideTree(const std::wstring& root);

// The names directly inside a directory, sorted bytewise.
std::vector<std::string> NamesIn(const std::string& directory);

// The bytes of a file; empty when it cannot be opened.
ByteBlock ReadWholeFile(const std::string& path);
ByteBlock ReadWholeFile(const std::wstring& path);
// Creates or truncates path (no sharing while it is open) and writes content
// to it; false when it cannot be opened or the write falls short.
bool WriteWholeFile(const std::string& path, std::string_view content);

// Attributes of path, or INVALID_FILE_ATTRIBUTES.
DWORD AttributesOf(const std::string& path);
// True for an existing file or directory.
bool PathExists(const std::string& path);
