#include "app/unattended/FailureExitCode.h"

#include <windows.h>

#include "installation/ExitCodes.h"

std::int32_t ExitCodeForFailure(std::uint32_t windowsError) {
  switch (windowsError) {
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return kSetupDiskFull;
    case ERROR_ACCESS_DENIED:
    case ERROR_WRITE_PROTECT:
      return kSetupAccessDenied;
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
      return kSetupFileInUse;
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
    case ERROR_INVALID_DRIVE:
      return kSetupBadCommandLine;
    default:
      return kSetupFailed;
  }
}
