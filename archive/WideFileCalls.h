#pragma once
// The file calls of the extraction record over GBK paths (code page 936,
// whatever the process code page): each path is converted with code page
// 936 and handed to the wide file functions.

#include <windows.h>

#include <string>

#include "text/ByteBlock.h"

// The wide form of path for the wide file functions. An absolute path of
// MAX_PATH units or more gets the extended-length prefix ("\\?\", or
// "\\?\UNC\" for a UNC path), so that a moved-aside name a few characters
// longer than its file still reaches the file system.
std::wstring WideFilePath(const AnsiText& path);

// path resolved against the current directory as GetFullPathNameW resolves
// it, in code page 936; empty when it cannot be resolved or has a character
// that code page 936 cannot hold.
AnsiText AbsolutePath(const AnsiText& path);

// GetFileAttributesW; INVALID_FILE_ATTRIBUTES (with its last error) when the
// path is not found.
DWORD FileAttributesOf(const AnsiText& path);

// Deletes the file, clearing a read-only attribute first. True when the file
// is gone, also when it was not there.
bool DeleteFileAnyAttributes(const AnsiText& path);

// MoveFileExW without flags: a rename that never replaces an existing file
// (ERROR_ALREADY_EXISTS then) and fails for a file another process holds
// open without delete sharing (ERROR_SHARING_VIOLATION).
bool RenameFile(const AnsiText& from, const AnsiText& to);
