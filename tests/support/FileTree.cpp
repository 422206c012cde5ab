/*
 * Walks directory trees with the Win32 find functions and turns them into maps keyed by the path
 * relative to the root, so that two states of a tree can be compared. Each level is listed in
 * full, and its search closed, before the walk descends. Narrow paths are in the process code
 * page; reading and removing widen them and share the wide code. Failures are mostly quiet: a
 * missing root gives an empty map and an unreadable file empty content. Scratch directories use
 * the same removal before and after a test.
 */
#include "tests/support/FileTree.h"

#include <algorithm>
#include <cwchar>
#include <vector>

#include "win/FindHandle.h"
#include "win/UniqueHandle.h"

namespace {

// Compares up to the terminator, so names such as ".git" are kept. Without this filter a walk
// would enter "." again and again and removal would climb to the parent.
bool IsDotName(const char* name) {
  return (name[0] == '.' && name[1] == '\0') ||
         (name[0] == '.' && name[1] == '.' && name[2] == '\0');
}

// The names directly inside a directory, with their find data.
std::vector<WIN32_FIND_DATAA> ListDirectory(const std::string& directory) {
  std::vector<WIN32_FIND_DATAA> found;
  WIN32_FIND_DATAA data;
  const FindHandle search(FindFirstFileA((directory + "\\*").c_str(), &data));
  // A missing directory gives the same empty list as one without entries.
  if (!search) {
    return found;
  }
  // FindFirstFileA has already filled `data`, so the first entry is taken before the next is asked
  // for.
  do {
    if (!IsDotName(data.cFileName)) {
      found.push_back(data);
    }
  } while (FindNextFileA(search.Get(), &data));
  return found;
}

ULONGLONG TimeValue(const FILETIME& time) {
  // The high half is widened before the shift, as shifting a 32-bit value by 32 is undefined. High
  // 1 and low 0 give 4294967296.
  return (static_cast<ULONGLONG>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
}

// An empty `relative` stands for the root itself. `skip` is matched against the whole relative
// path: "a" leaves out a and all below it, but not b\a.
void SnapshotInto(const std::string& root, const std::string& relative, const std::string& skip,
                  FileTreeSnapshot& snapshot) {
  const std::string directory = relative.empty() ? root : root + "\\" + relative;
  for (const WIN32_FIND_DATAA& data : ListDirectory(directory)) {
    const std::string child = relative.empty() ? data.cFileName : relative + "\\" + data.cFileName;
    if (!skip.empty() && child == skip) {
      continue;
    }
    FileTreeEntry entry;
    entry.attributes = data.dwFileAttributes;
    entry.isDirectory = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    if (entry.isDirectory) {
      // No time is stored for a directory, since adding or removing an entry inside it can change
      // that time.
      snapshot[child] = entry;
      SnapshotInto(root, child, skip, snapshot);
    } else {
      entry.content = ReadWholeFile(root + "\\" + child);
      entry.lastWriteTime = TimeValue(data.ftLastWriteTime);
      snapshot[child] = entry;
    }
  }
}

// The inverse of TimeValue; FILETIME has its low half first.
FILETIME FileTimeOf(ULONGLONG value) {
  return {static_cast<DWORD>(value & 0xFFFFFFFF), static_cast<DWORD>(value >> 32)};
}

// Directories are entered but get no entry of their own. The times come from the find data and no
// file is opened, so taking them does not move a last access time.
void SnapshotTimesInto(const std::string& root, const std::string& relative,
                       std::map<std::string, FileTimes>& times) {
  const std::string directory = relative.empty() ? root : root + "\\" + relative;
  for (const WIN32_FIND_DATAA& data : ListDirectory(directory)) {
    const std::string child = relative.empty() ? data.cFileName : relative + "\\" + data.cFileName;
    if ((data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
      SnapshotTimesInto(root, child, times);
    } else {
      times[child] = {TimeValue(data.ftCreationTime), TimeValue(data.ftLastAccessTime),
                      TimeValue(data.ftLastWriteTime)};
    }
  }
}

bool IsDotName(const wchar_t* name) {
  return (name[0] == L'.' && name[1] == L'\0') ||
         (name[0] == L'.' && name[1] == L'.' && name[2] == L'\0');
}

std::vector<WIN32_FIND_DATAW> ListDirectory(const std::wstring& directory) {
  std::vector<WIN32_FIND_DATAW> found;
  WIN32_FIND_DATAW data;
  const FindHandle search(FindFirstFileW((directory + L"\\*").c_str(), &data));
  if (!search) {
    return found;
  }
  do {
    if (!IsDotName(data.cFileName)) {
      found.push_back(data);
    }
  } while (FindNextFileW(search.Get(), &data));
  return found;
}

// The wide walk also reaches names the process code page cannot hold. It keeps only kind and
// content, and skips nothing.
void SnapshotInto(const std::wstring& root, const std::wstring& relative,
                  WideTreeSnapshot& snapshot) {
  const std::wstring directory = relative.empty() ? root : root + L"\\" + relative;
  for (const WIN32_FIND_DATAW& data : ListDirectory(directory)) {
    const std::wstring child =
        relative.empty() ? data.cFileName : relative + L"\\" + data.cFileName;
    WideTreeEntry entry;
    entry.isDirectory = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    if (entry.isDirectory) {
      snapshot[child] = entry;
      SnapshotInto(root, child, snapshot);
    } else {
      entry.content = ReadWholeFile(root + L"\\" + child);
      snapshot[child] = entry;
    }
  }
}

std::wstring WidenFromProcessCodePage(const std::string& path) {
  // With -1 the length includes the terminator: "C:\a" measures 5 units, and the resize below
  // brings it to 4. A failed conversion gives 0 and ends as an empty string.
  const int length = MultiByteToWideChar(CP_ACP, 0, path.c_str(), -1, nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(length > 0 ? length : 1), L'\0');
  MultiByteToWideChar(CP_ACP, 0, path.c_str(), -1, wide.data(), length);
  wide.resize(wcslen(wide.c_str()));
  return wide;
}

std::string AbsolutePath(const std::string& path) {
  char buffer[MAX_PATH * 4];
  const DWORD length = GetFullPathNameA(path.c_str(), sizeof buffer, buffer, nullptr);
  // On success the length leaves out the terminator; when the buffer is too small it is the size
  // needed. Both that and a failure return the path as given.
  if (length == 0 || length >= sizeof buffer) {
    return path;
  }
  return std::string(buffer, length);
}

}  // namespace

ByteBlock ReadWholeFile(const std::string& path) {
  return ReadWholeFile(WidenFromProcessCodePage(path));
}

ByteBlock ReadWholeFile(const std::wstring& path) {
  ByteBlock bytes;
  // Only other readers are allowed, so a file still open for writing cannot be opened and reads as
  // empty.
  const UniqueHandle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.Valid()) {
    return bytes;
  }
  std::uint8_t buffer[16384];
  DWORD got = 0;
  // A successful read of 0 bytes marks the end. A file of 20000 bytes comes as 16384, 3616 and
  // then 0.
  while (ReadFile(file.Get(), buffer, sizeof buffer, &got, nullptr) && got > 0) {
    bytes.insert(bytes.end(), buffer, buffer + got);
  }
  return bytes;
}

bool WriteWholeFile(const std::string& path, std::string_view content) {
  // Replaces an existing file's content but does not create missing parent directories.
  const UniqueHandle file(CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                      FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.Valid()) {
    return false;
  }
  DWORD written = 0;
  return WriteFile(file.Get(), content.data(), static_cast<DWORD>(content.size()), &written,
                   nullptr) != FALSE &&
         written == content.size();
}

bool RemoveTree(const std::string& path) {
  return RemoveTree(WidenFromProcessCodePage(path));
}

bool RemoveTree(const std::wstring& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    return true;
  }
  // A read-only file cannot be deleted until the attribute is cleared.
  SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
    return DeleteFileW(path.c_str()) != 0;
  }
  // Results of the children are not checked: whatever stays behind keeps the directory from being
  // empty, so RemoveDirectoryW fails and the answer is still false.
  for (const WIN32_FIND_DATAW& data : ListDirectory(path)) {
    RemoveTree(path + L"\\" + data.cFileName);
  }
  return RemoveDirectoryW(path.c_str()) != 0;
}

WideTreeSnapshot SnapshotWideTree(const std::wstring& root) {
  WideTreeSnapshot snapshot;
  SnapshotInto(root, {}, snapshot);
  return snapshot;
}

// The path is made absolute at once, so a later change of the current directory cannot send the
// destructor to another tree.
ScratchDirectory::ScratchDirectory(const std::string& name) : path(AbsolutePath(name)) {
  // Clears what an interrupted run may have left.
  RemoveTree(path);
  CreateDirectoryA(path.c_str(), nullptr);
}

ScratchDirectory::~ScratchDirectory() {
  RemoveTree(path);
}

FileTreeSnapshot SnapshotTree(const std::string& root, const std::string& skip) {
  FileTreeSnapshot snapshot;
  SnapshotInto(root, {}, skip, snapshot);
  return snapshot;
}

std::map<std::string, FileTimes> SnapshotFileTimes(const std::string& root) {
  std::map<std::string, FileTimes> times;
  SnapshotTimesInto(root, {}, times);
  return times;
}

bool SetTimesOf(const std::string& path, const FileTimes& times) {
  // Attribute access is enough for SetFileTime. Without backup semantics a directory cannot be
  // opened this way, so the answer for one is false.
  const UniqueHandle file(CreateFileA(path.c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr,
                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  const FILETIME creation = FileTimeOf(times.creation);
  const FILETIME lastAccess = FileTimeOf(times.lastAccess);
  const FILETIME lastWrite = FileTimeOf(times.lastWrite);
  return file.Valid() && SetFileTime(file.Get(), &creation, &lastAccess, &lastWrite) != FALSE;
}

FileTimes DistinctFileTimes() {
  FILETIME now;
  GetSystemTimeAsFileTime(&now);
  constexpr ULONGLONG kDay = 24ULL * 3600 * 10000000;
  // The three differ, so a swapped pair shows. Last access lies one day ahead of the clock, and
  // last write 398 days after creation.
  return {126227808000000000ULL, TimeValue(now) + kDay, 126571680000000000ULL};
}

std::vector<std::string> PathsEndingIn(const std::string& root, const std::string& suffix) {
  std::vector<std::string> paths;
  for (const auto& [path, entry] : SnapshotTree(root)) {
    // The size test keeps the subtraction from wrapping and leaves out a path equal to the suffix.
    // For ".exe", "a.exe" is compared from position 1. Letter case counts, and directories can
    // match too.
    if (path.size() > suffix.size() &&
        path.compare(path.size() - suffix.size(), suffix.size(), suffix) == 0) {
      paths.push_back(path);
    }
  }
  return paths;
}

DWORD AttributesOf(const std::string& path) {
  return GetFileAttributesA(path.c_str());
}

bool PathExists(const std::string& path) {
  return AttributesOf(path) != INVALID_FILE_ATTRIBUTES;
}

std::vector<std::string> NamesIn(const std::string& directory) {
  std::vector<std::string> names;
  for (const WIN32_FIND_DATAA& data : ListDirectory(directory)) {
    names.push_back(data.cFileName);
  }
  // The order of a search depends on the file system, so the names are sorted to compare equal
  // everywhere.
  std::sort(names.begin(), names.end());
  return names;
}

namespace {

void PrintKind(bool isDirectory, const ByteBlock& content, std::ostream* out) {
  if (isDirectory) {
    *out << "dir";
  } else {
    *out << "file, " << content.size() << " bytes";
  }
}

}  // namespace

// Googletest finds PrintTo through the argument's namespace, so it stands outside the unnamed one.
void PrintTo(const WideTreeEntry& entry, std::ostream* out) {
  PrintKind(entry.isDirectory, entry.content, out);
}

void PrintTo(const FileTreeEntry& entry, std::ostream* out) {
  PrintKind(entry.isDirectory, entry.content, out);
  *out << ", attributes 0x" << std::hex << entry.attributes << std::dec;
}
