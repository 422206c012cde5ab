#pragma once
// The wide file calls every program makes on a path: whether something
// stands there and what, deleting a file whatever its attributes, renaming
// without replacing. Paths as the wide file functions take them (LongPathForm
// for one that may be long).

#include <windows.h>

#include <string>

// Something (a file, a folder, a link) stands at path, as far as the system
// can look: false also when it may not be looked at.
bool PathExists(const std::wstring& path);

// The system says nothing stands at path: the look fails with
// ERROR_FILE_NOT_FOUND or ERROR_PATH_NOT_FOUND (its folder may be gone too).
// A path the system cannot look at for another reason (access denied, a bad
// name) is not taken for missing.
bool PathIsMissing(const std::wstring& path);

// A folder stands at path; IsFileAt: something that is not a folder.
bool IsFolderAt(const std::wstring& path);
bool IsFileAt(const std::wstring& path);

// Deletes the file at the wide path, clearing a read-only attribute first
// (put back when the delete fails). True when the file is gone, also when
// it was not there.
bool DeleteFileAnyAttributes(const std::wstring& path);

// MoveFileExW with MOVEFILE_WRITE_THROUGH alone: a rename that never
// replaces an existing file (ERROR_ALREADY_EXISTS then), fails for a file
// another process holds open without delete sharing
// (ERROR_SHARING_VIOLATION), and is on the disk when it returns.
bool RenameFile(const std::wstring& from, const std::wstring& to);
