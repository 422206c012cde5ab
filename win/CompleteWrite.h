#pragma once
// The short-write rule of a file write: a buffer written to a file whole,
// with the error of the write that could not go on.

#include <windows.h>

// The write call the rule is made of: WriteFile, or a stand-in of its shape.
using FileWriteCall = BOOL(WINAPI*)(HANDLE, LPCVOID, DWORD, LPDWORD, LPOVERLAPPED);

// WriteFile until all `length` bytes are in the file. Windows writes a disk
// file whole or fails; Wine passes on the short count of a Unix write() that
// fills the disk as a success, and only the next write fails, with
// ERROR_DISK_FULL. So a short write is followed by one for the rest, and a
// full disk fails here with ERROR_DISK_FULL on both. False with the failing
// write's last error; a write that takes no byte without failing fails with
// ERROR_WRITE_FAULT.
bool WriteWholeBuffer(HANDLE file, const void* bytes, DWORD length,
                      FileWriteCall write = WriteFile);
