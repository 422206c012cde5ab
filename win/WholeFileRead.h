#pragma once
// Reading a small file of the installation's own (the record, a journal)
// whole, in one read.

#include <windows.h>

#include <optional>
#include <string>

// The bytes of the file at path; none when it cannot be opened with the
// share mode given, cannot be read whole, or holds more than largest bytes.
std::optional<std::string> ReadWholeFile(const std::wstring& path, DWORD shareMode,
                                         LONGLONG largest);
