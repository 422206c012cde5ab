#pragma once
// Replacing a small file of the installation's own (the record, a journal)
// whole: the new bytes go to "<path>.new", are flushed to the disk, and that
// file is renamed over path with MOVEFILE_REPLACE_EXISTING |
// MOVEFILE_WRITE_THROUGH. A reader (or a run after a crash) finds the old
// file or the new one, never a part of either.

#include <windows.h>

#include <string>
#include <string_view>

#include "win/CompleteWrite.h"
#include "win/UniqueHandle.h"

// Replaces the file at path by bytes and keeps the new file open for
// writing, its position after bytes, so that more may be appended: it is
// created with shareMode, which must hold FILE_SHARE_DELETE for the rename
// of the open file. The bytes are written by WriteWholeBuffer's short-write
// rule through `write`. An empty handle when a step fails, with that step's
// last error (ERROR_DISK_FULL for a disk that fills); the ".new" file is
// deleted then (unless it could not be created) and the file at path is as
// it was.
UniqueHandle ReplaceFileKeptOpen(const std::wstring& path, std::string_view bytes, DWORD shareMode,
                                 FileWriteCall write = WriteFile);

// Replaces the file at path by bytes; the ".new" file is written shared
// with no one and closed before the rename. False, as ReplaceFileKeptOpen,
// when a step fails.
bool ReplaceFileWhole(const std::wstring& path, std::string_view bytes,
                      FileWriteCall write = WriteFile);
