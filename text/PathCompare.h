#pragma once
// Comparing GBK paths as the file system compares names: letter case aside
// over the whole of Unicode, after the explicit code-page 936 conversion.
// Byte comparison would be wrong both ways: "D:\Soft" and "d:\soft" name one
// folder, while ASCII folding of bytes would change the trail byte 0x41 of
// "\x81\x41" and make two characters one.

#include <string>

#include "text/ByteBlock.h"

// The path's key: its UTF-16 form upper-cased by the invariant locale's
// mapping (LCMapStringW, LOCALE_INVARIANT), the form in which two paths that
// name the same file are equal. For sets and sorting.
std::wstring PathKey(const AnsiText& path);
// The same key of a path that is UTF-16 already, as the file functions give
// names (FindFirstFileExW): PathKey(p) is WidePathKey of p's UTF-16 form.
std::wstring WidePathKey(const std::wstring& path);

// True when a and b name the same path, letter case aside.
bool SamePath(const AnsiText& a, const AnsiText& b);

// True when path begins with folder, letter case aside. folder ends with its
// backslash, so "D:\Soft\" is no prefix of "D:\Software\x".
bool PathStartsWith(const AnsiText& path, const AnsiText& folder);
