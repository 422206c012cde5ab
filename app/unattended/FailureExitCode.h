#pragma once
// The installer's exit code for an installation that failed in the
// destination: the cause a deployment tool can act on, told by the Windows
// error of the call that failed (ExtractionRecord::failureError). One home
// for this rule; the codes are installation/ExitCodes.h's.

#include <cstdint>

// ERROR_DISK_FULL and ERROR_HANDLE_DISK_FULL: kSetupDiskFull;
// ERROR_ACCESS_DENIED and ERROR_WRITE_PROTECT (a read-only medium):
// kSetupAccessDenied; ERROR_SHARING_VIOLATION and ERROR_LOCK_VIOLATION (a
// file held by another program): kSetupFileInUse; a directory the file
// system cannot name (ERROR_INVALID_NAME, ERROR_BAD_PATHNAME,
// ERROR_INVALID_DRIVE): kSetupBadCommandLine; anything else, 0 among them:
// kSetupFailed.
std::int32_t ExitCodeForFailure(std::uint32_t windowsError);
