#pragma once
// The forms of a wide (UTF-16) path as the wide file functions take it. In
// UTF-16 every backslash unit is a separator of its own, so these work on
// units; GBK byte text keeps its own helpers (text/DbcsPath.h), where a
// trail byte may be a backslash's value.

#include <string>

// path in the form that takes any length: "\\?\C:\..." for a drive path,
// "\\?\UNC\server\share\..." for "\\server\share\..."; a path in the "\\?\"
// or the device "\\.\" form already, or one that is not absolute, unchanged.
std::wstring ExtendedPathForm(const std::wstring& path);

// ExtendedPathForm for a path of MAX_PATH units or more, the length from
// which the plain form fails; a shorter path unchanged.
std::wstring LongPathForm(const std::wstring& path);

// path without the extended-length prefix: "\\?\C:\a" gives "C:\a",
// "\\?\UNC\server\share\a" gives "\\server\share\a"; any other unchanged.
std::wstring PlainPathForm(const std::wstring& path);

// path ending in a backslash: one appended unless it ends in one already
// (the empty path gives "\").
std::wstring WithFinalBackslash(std::wstring path);

// path without its final backslash, when it ends in one.
std::wstring WithoutFinalBackslash(std::wstring path);

// The folder part of path: all before its last backslash ("C:\a\b.txt"
// gives "C:\a", "C:\a" gives "C:"); empty when it holds no backslash.
std::wstring FolderPartOf(const std::wstring& path);
