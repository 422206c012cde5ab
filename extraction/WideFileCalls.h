#pragma once
// The file calls of the extraction record. The record names files by their
// absolute paths, and a moved-aside name is a few characters longer than
// its file: such a path may pass MAX_PATH units where the entry's own
// target (kept below 260 GBK bytes, FileSystemPath.h) did not, so these
// calls take the extended-length form for long absolute paths.

#include <windows.h>

#include <string>

#include "text/ByteBlock.h"

// path as the wide file functions take it: an absolute path of MAX_PATH
// units or more gets the extended-length prefix ("\\?\", or "\\?\UNC\" for
// a UNC path); any other path is unchanged.
std::wstring LongPathForm(const std::wstring& path);

// A record's GBK path in LongPathForm, converted exactly from code page 936;
// empty when it is not whole GBK.
std::wstring RecordPathForm(const AnsiText& path);

// Deletes the file at the wide path, clearing a read-only attribute first
// (put back when the delete fails). True when the file is gone, also when
// it was not there.
bool DeleteFileAnyAttributes(const std::wstring& path);

// MoveFileExW without flags: a rename that never replaces an existing file
// (ERROR_ALREADY_EXISTS then) and fails for a file another process holds
// open without delete sharing (ERROR_SHARING_VIOLATION).
bool RenameFile(const std::wstring& from, const std::wstring& to);
