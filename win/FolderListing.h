#pragma once
// What a folder holds, listed in one pass the way large trees want it:
// FindFirstFileExW with FindExInfoBasic (no short names) and
// FIND_FIRST_EX_LARGE_FETCH, "." and ".." passed over. Names, attributes,
// sizes and last-write times as the listing gives them: a link shows with
// FILE_ATTRIBUTE_REPARSE_POINT (under Wine 8 a link to a folder does, a link to a file does not).

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

struct FolderChild {
  std::wstring name;            // one component
  DWORD attributes;             // FILE_ATTRIBUTE_*
  std::uint64_t size;           // bytes (0 for a folder)
  std::uint64_t lastWriteTime;  // FILETIME as one number: high part, low part
};

// The children of the folder at path (as the wide file functions take it,
// without a final backslash). False when it cannot be listed, with the
// error in `error` (ERROR_PATH_NOT_FOUND or ERROR_FILE_NOT_FOUND for a
// folder that is gone); children is empty then.
bool ListFolder(const std::wstring& path, std::vector<FolderChild>& children, DWORD& error);
