#pragma once
// The uninstaller's whole life. Run from the product folder (by the Apps
// list's UninstallString, or by hand), it asks once (not under /S), removes
// the recorded files, the recorded folders that are empty, the desktop
// shortcut if it still names the installed Norvane.exe, its Apps entries, and
// hands over to its finishing copy, which removes the uninstaller and its
// record (SelfRemoval.h). Run as that copy (/FINISH=), it does the copy's
// part. The removal holds the installation lock
// (installation/InstallationLock.h) and does not start while the product's
// Norvane.exe runs. The answer is the exit code (installation/ExitCodes.h).

#include <cstdint>

std::int32_t UninstallerMain();
