#pragma once
// Renaming exactly the file or folder a handle is open on, not whatever its
// name names by then: the handle (opened with DELETE access) is given its
// new name (FileRenameInfo), so that a check made on the open object holds
// for the rename. Never replaces anything: a taken name fails with
// ERROR_ALREADY_EXISTS and nothing changes.
//
// The new name is handed over in its NT form ("\??\C:\...", "\??\UNC\..."):
// Windows passes FileRenameInfo's name to the file system as it is, and
// Wine 8 converts a DOS name against the current directory first, which
// leaves an NT name as it is. On Windows a folder with a file open inside
// is refused (ERROR_ACCESS_DENIED); under Wine 8 it is renamed.

#include <windows.h>

#include <string>

// target: an absolute path as the wide file functions take it ("C:\a",
// "\\?\C:\a", "\\server\share\a" or "\\?\UNC\server\share\a"). False, with
// the system's error, when the rename is refused.
bool RenameOpenedObject(HANDLE object, const std::wstring& target);
