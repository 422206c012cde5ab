#pragma once
// The installer's whole life: the command line read (InstallerCommandLine.h);
// a faulty line ends it with kSetupBadCommandLine (after the usage box,
// UsageBox.h, unless /S was given), /? with 0 after the usage box; then the
// runtime started, InstallerWindow loaded (its path box filled from /D= when
// given, DirectoryOfNamedLocation), the message loop run, the runtime shut
// down; answers 0.
// With /S no window is loaded: the runtime starts without windows
// (InitializeWindowlessRuntime) and the unattended installation runs between
// that start-up and the shut-down, holding the installation lock, into /D='s
// directory (DirectoryOfNamedLocation) or, without /D=, into DefaultInstallationDirectory, and its
// exit code (installation/ExitCodes.h) is the answer.

#include <cstdint>

std::int32_t InstallerMain();

// The runtime's start-up with the installer's window definition and the ZIP
// component's kind (InstallerMain's, on the window's road).
void StartInstallerRuntime();
