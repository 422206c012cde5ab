#pragma once
// The exit codes of the two programs, one table each: what a deployment
// tool that starts NorvaneSetup.exe or Uninstall.exe (with /S, or through the
// window) reads when the process ends. 0 is success, and the only one: an
// installation kept without its desktop shortcut ends with 0 too (its log
// says so), since deployment tools count any other code a failure unless
// told otherwise. Every cause a tool can act on has a code of its own,
// Windows' own error code where one names the cause; 1 is whatever else
// failed. The window's own endings stay 0 (and -1
// after a fatal error of the form runtime): a user there has seen the boxes.
//
// The one home of the codes: both programs return these constants, the
// README's tables list them, and the build's package manifest takes its
// return codes from the tables below (tools/host/ExitCodeTable.cpp prints
// them). The header stands alone (no windows.h), so that the native build
// tools can include it.
//
// Each table entry: the code, its constant's name, the Windows Package
// Manager's return response it maps to ("" for 0 and 1, which the manifest
// does not list), what it means and what a tool should do about it.

#include <cstdint>

struct ExitCodeEntry {
  std::int32_t value;      // the process exit code
  const char* name;        // the name of its constant below
  const char* response;    // the package manager's ReturnResponse, or ""
  const char* meaning;     // what ended the run with this code
  const char* toolAction;  // what a deployment tool should do about it
};

// NorvaneSetup.exe.
inline constexpr std::int32_t kSetupInstalled = 0;
inline constexpr std::int32_t kSetupFailed = 1;
inline constexpr std::int32_t kSetupAccessDenied = 5;         // ERROR_ACCESS_DENIED
inline constexpr std::int32_t kSetupFileInUse = 32;           // ERROR_SHARING_VIOLATION
inline constexpr std::int32_t kSetupBadCommandLine = 87;      // ERROR_INVALID_PARAMETER
inline constexpr std::int32_t kSetupDiskFull = 112;           // ERROR_DISK_FULL
inline constexpr std::int32_t kSetupProductRunning = 170;     // ERROR_BUSY
inline constexpr std::int32_t kSetupElevationRequired = 740;  // ERROR_ELEVATION_REQUIRED
// ERROR_BAD_USER_PROFILE: the nearest of Windows' codes to an account (the
// system account) without a user profile of its own to install for.
inline constexpr std::int32_t kSetupSystemNotSupported = 1253;
inline constexpr std::int32_t kSetupAlreadyRunning = 1618;     // ERROR_INSTALL_ALREADY_RUNNING
inline constexpr std::int32_t kSetupArchiveCopyFailed = 1632;  // ERROR_INSTALL_TEMP_UNWRITABLE

inline constexpr ExitCodeEntry kSetupExitCodes[] = {
    {kSetupInstalled, "kSetupInstalled", "",
     "installed: the product, its uninstaller, record and Apps entry, and the desktop shortcut "
     "unless the log says it could not be written",
     "none"},
    {kSetupFailed, "kSetupFailed", "",
     "any other failure (a damaged archive, the Apps entry not written); nothing is kept",
     "tell the user; do not retry"},
    {kSetupAccessDenied, "kSetupAccessDenied", "custom",
     "the directory refuses files (read-only, no rights); nothing is kept",
     "tell the user to choose another directory; do not retry"},
    {kSetupFileInUse, "kSetupFileInUse", "fileInUse",
     "a file in the directory is held open by another program; nothing is kept",
     "ask the user to close that program, then retry"},
    {kSetupBadCommandLine, "kSetupBadCommandLine", "invalidParameter",
     "a bad command line or directory; nothing is written",
     "fix the command line; do not retry as it is"},
    {kSetupDiskFull, "kSetupDiskFull", "diskFull",
     "the disk of the directory is full; nothing is kept",
     "tell the user to free disk space, then retry"},
    {kSetupProductRunning, "kSetupProductRunning", "packageInUse",
     "Norvane runs from the installation in that directory; nothing is written",
     "ask the user to close Norvane, then retry"},
    {kSetupElevationRequired, "kSetupElevationRequired", "custom",
     "/ALLUSERS without an administrator (not elevated); nothing is written",
     "run it elevated (as an administrator or the system account), or per user without /ALLUSERS"},
    {kSetupSystemNotSupported, "kSetupSystemNotSupported", "systemNotSupported",
     "a per-user installation in an account without a user profile (the system account); "
     "nothing is written",
     "install per machine with /ALLUSERS, or per user in the user's own context"},
    {kSetupAlreadyRunning, "kSetupAlreadyRunning", "installInProgress",
     "another Norvane installation or uninstallation runs in this session; nothing is written",
     "wait, then retry"},
    {kSetupArchiveCopyFailed, "kSetupArchiveCopyFailed", "custom",
     "the archive copy in the temporary directory was not written, or is not the one written; "
     "nothing is unpacked",
     "tell the user to check the temporary directory's disk, then retry"},
};

// Uninstall.exe.
inline constexpr std::int32_t kUninstallDone = 0;
inline constexpr std::int32_t kUninstallFailed = 1;
inline constexpr std::int32_t kUninstallBadCommandLine = 87;      // ERROR_INVALID_PARAMETER
inline constexpr std::int32_t kUninstallLeftOver = 145;           // ERROR_DIR_NOT_EMPTY
inline constexpr std::int32_t kUninstallProductRunning = 170;     // ERROR_BUSY
inline constexpr std::int32_t kUninstallElevationRequired = 740;  // ERROR_ELEVATION_REQUIRED
inline constexpr std::int32_t kUninstallCancelled = 1602;         // ERROR_INSTALL_USEREXIT
inline constexpr std::int32_t kUninstallAlreadyRunning = 1618;    // ERROR_INSTALL_ALREADY_RUNNING

inline constexpr ExitCodeEntry kUninstallExitCodes[] = {
    {kUninstallDone, "kUninstallDone", "",
     "uninstalled: the recorded files and folders, the shortcut and the Apps entry removed",
     "none"},
    {kUninstallFailed, "kUninstallFailed", "",
     "any other failure (the installation's record unreadable, or not this folder's); nothing is "
     "removed",
     "tell the user; do not retry"},
    {kUninstallBadCommandLine, "kUninstallBadCommandLine", "invalidParameter",
     "a bad command line (a log that cannot be created); nothing is removed",
     "fix the command line; do not retry as it is"},
    {kUninstallLeftOver, "kUninstallLeftOver", "fileInUse",
     "something could not be removed (held open by a program); the Apps entry and a record of what "
     "is left are kept",
     "ask the user to close the programs that use the files, then run the uninstaller again"},
    {kUninstallProductRunning, "kUninstallProductRunning", "packageInUse",
     "Norvane runs from this installation; nothing is removed",
     "ask the user to close Norvane, then retry"},
    {kUninstallElevationRequired, "kUninstallElevationRequired", "custom",
     "the installation is every user's and the uninstaller runs without an administrator; "
     "nothing is removed",
     "run it elevated (as an administrator or the system account)"},
    {kUninstallCancelled, "kUninstallCancelled", "cancelledByUser",
     "the user answered no to the question; nothing is removed", "none: the user chose so"},
    {kUninstallAlreadyRunning, "kUninstallAlreadyRunning", "installInProgress",
     "another Norvane installation or uninstallation runs in this session; nothing is removed",
     "wait, then retry"},
};
