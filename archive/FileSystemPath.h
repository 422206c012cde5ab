#pragma once
// How the archive's GBK paths reach the file system: converted once to UTF-16
// with code page 936 and handed to the wide file functions, so that every
// process, whatever its ANSI code page, creates the same names. The A
// functions would read the bytes in the process code page: 1252 makes
// "文档" (CE C4 B5 B5) into "ÎÄµµ", and 932 splits pairs it does not know.

#include <string>

#include "text/ByteBlock.h"

// The path as the wide file functions take it; false, with the last error
// set, for a path of kAnsiPathLimit (260) GBK bytes or more
// (ERROR_FILENAME_EXCED_RANGE) and for one that is not whole GBK, a lone
// lead byte or a pair code page 936 does not map
// (ERROR_NO_UNICODE_TRANSLATION): no stand-in character ever names a file.
bool FileSystemPathOf(const AnsiText& path, std::wstring& widePath);

// The absolute path the file functions resolve widePath to against the
// current directory (GetFullPathNameW: "." and ".." resolved, doubled
// separators and "/" made one "\\"); empty on failure.
std::wstring FullFileSystemPathOf(const std::wstring& widePath);

// True for an existing file or directory (GetFileAttributesW), a directory
// also when its path ends in a backslash.
bool FileSystemPathExists(const std::wstring& widePath);
// The same for a GBK path; false when FileSystemPathOf refuses it.
bool FileSystemPathExists(const AnsiText& path);
