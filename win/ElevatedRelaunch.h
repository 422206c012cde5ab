#pragma once
// Asking for an administrator the standard way: this program started again
// through the shell's "runas" verb (ShellExecuteExW), which shows the
// consent prompt of User Account Control and starts the copy elevated, with
// the same switches.

#include <cstdint>
#include <optional>
#include <string_view>

// Starts this process's own image through "runas" with `switches` as its
// parameters, waits for it to end and answers its exit code. None when it
// could not be started (GetLastError tells why: ERROR_CANCELLED when the
// user declined the prompt) or its code could not be read. With UAC switched
// off the shell starts the copy with the same token, unelevated: the caller
// tells its copy that it was asked already (kElevationAskedVariable).
std::optional<std::uint32_t> RunElevatedCopy(std::wstring_view switches);

// Set in this process's environment, which the copy inherits wherever the
// shell does not give it a fresh one, before the copy is started: a copy
// that finds it and is still no administrator does not ask again.
inline constexpr wchar_t kElevationAskedVariable[] = L"NORVANE_ELEVATION_ASKED";

// Whether this process is such a copy (the variable is set, to anything).
bool ElevationWasAsked();
