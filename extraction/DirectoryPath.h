#pragma once
// Directory and file creation for the extraction: missing parents are made on
// the way. Paths are GBK texts, converted once by FileSystemPathOf (code page
// 936) for the wide file functions; the wide forms are for callers that
// converted a path already and use it for several calls.
//
// Paths of kAnsiPathLimit (260) GBK bytes or more are refused before anything
// is created (GetLastError: ERROR_FILENAME_EXCED_RANGE), so that no parent of
// a path that cannot be made is left behind; so are paths that are not whole
// GBK (ERROR_NO_UNICODE_TRANSLATION). The wide forms take paths that passed
// FileSystemPathOf.
//
// In UTF-16 every backslash is a separator of its own: the second byte 0x5C
// of a GBK character such as "\x81\x5C" (乗) is part of U+4E57 there, so a
// path ending in 乗 does not end in a backslash.
//
// Given a RecordKeeper, each folder they create and each file they
// write goes into its record, and an existing file is moved aside before it
// is written over (RecordKeeper.h); without one nothing is recorded.

#include <windows.h>

#include <string>

#include "text/ByteBlock.h"
#include "win/UniqueHandle.h"

class RecordKeeper;

// Every backslash-ended prefix of path (with a backslash appended unless its
// last character is one) that does not exist is created, from the first:
// for D:\a\b these are D:\, D:\a\ and D:\a\b\.
bool EnsureDirectoryPath(const AnsiText& path, RecordKeeper* recorder = nullptr);
bool EnsureDirectoryPath(const std::wstring& widePath, RecordKeeper* recorder = nullptr);
// CreateDirectoryW on path, creating missing parents first. True also when
// the path exists already (as a directory or as a file) and for a bare drive
// such as "C:".
bool CreateDirectoryRecursive(const AnsiText& path);
bool CreateDirectoryRecursive(const std::wstring& widePath, RecordKeeper* recorder = nullptr);
// CreateFileW; with disposition CREATE_ALWAYS, a file whose folder is
// missing (ERROR_PATH_NOT_FOUND) is tried once more after the parent
// directories were created (their outcome is not looked at). No handle on
// failure, with the last attempt's error. With a recorder (CREATE_ALWAYS
// only) the file is created through it, given absolute: the path resolved
// already (RecordKeeper::CreateTargetFile), or empty.
UniqueHandle CreateFileWithParents(const AnsiText& path, DWORD access, DWORD sharing,
                                   DWORD disposition, DWORD attributes);
UniqueHandle CreateFileWithParents(const std::wstring& widePath, DWORD access, DWORD sharing,
                                   DWORD disposition, DWORD attributes,
                                   RecordKeeper* recorder = nullptr,
                                   const std::wstring& absolute = {});
