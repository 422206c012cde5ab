#pragma once
// The user's temporary folder as the system names it.

#include <windows.h>

#include <string>

// GetTempPathW given a buffer of bufferUnits units, terminator included:
// the folder with its final backslash, as the system writes it. Empty when
// the call fails or the path does not fit that buffer (the call then writes
// nothing and answers the size it would need, which is at least
// bufferUnits), so each caller keeps the limit it promises its own callers.
std::wstring TemporaryFolderPath(DWORD bufferUnits);
