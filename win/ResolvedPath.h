#pragma once
// A path as the file system resolves it, the same text for every spelling
// of one place: the final path (LinkFreeFolder.h's FinalPathOf: links
// resolved, short 8.3 names long, the letter case on the disk, the drive
// the system names the volume by, no "\\?\" prefix) of the deepest part of
// the path that exists, followed by the components below it as given (a
// place that does not exist yet has no other spelling). Under Wine the
// drive is the one whose folder holds the Unix path most closely, the same
// whichever drive letter reached it.

#include <string>

// path: absolute, as the wide file functions take it ("C:\a\b", "\\?\C:\a",
// "\\server\share\a"), with or without a final backslash, which the answer
// keeps. path itself when no part of it can be opened.
std::wstring ResolvedPathOf(const std::wstring& path);
