#pragma once
// Directory and file creation for the extraction: missing parents are made on
// the way. Paths are ANSI texts handed to the file system byte for byte.
//
// Paths of kAnsiPathLimit (260) bytes or more are refused before anything is
// created (GetLastError: ERROR_FILENAME_EXCED_RANGE), so that no parent of a
// path that cannot be made is left behind.
//
// Backslashes are found at character boundaries of the process ANSI code
// page (CodePageRule::kProcessAnsi of text/DbcsPath.h: IsDBCSLeadByte, code
// page 936: 0x81..0xFE), and "ends in a backslash" is the last-character
// rule, so the second byte 0x5C of a GBK character such as "\x81\x5C" (乗)
// is never taken for a separator.
//
// Given an ExtractionRecorder, each folder they create and each file they
// write goes into its record, and an existing file is moved aside before it
// is written over (ExtractionRecorder.h); without one nothing is recorded.

#include <windows.h>

#include "text/ByteBlock.h"
#include "win/UniqueHandle.h"

class ExtractionRecorder;

// Every backslash-ended prefix of path (with a backslash appended unless its
// last character is one) that does not exist is created, from the first:
// for D:\a\b these are D:\, D:\a\ and D:\a\b\.
bool EnsureDirectoryPath(const AnsiText& path, ExtractionRecorder* recorder = nullptr);
// CreateDirectoryA on path, creating missing parents first. True also when
// the path exists already (as a directory or as a file) and for a bare drive
// such as "C:".
bool CreateDirectoryRecursive(const AnsiText& path, ExtractionRecorder* recorder = nullptr);
// CreateFileA, after creating the parent directories when disposition is
// CREATE_ALWAYS (their outcome is not looked at); no handle on failure, with
// CreateFileA's last error. With a recorder (CREATE_ALWAYS only) the file is
// created through it.
UniqueHandle CreateFileWithParents(const AnsiText& path, DWORD access, DWORD sharing,
                                   DWORD disposition, DWORD attributes,
                                   ExtractionRecorder* recorder = nullptr);
