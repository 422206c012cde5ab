#pragma once
// The uninstaller's whole life. Run from the product folder (by the Apps
// list's UninstallString, or by hand), it asks once (not under /S), removes
// the recorded files, the recorded folders that are empty, the desktop
// shortcut if it still names the installed Norvane.exe, the Apps entry, and
// hands over to its finishing copy, which removes the uninstaller and its
// record (SelfRemoval.h). Run as that copy (/FINISH=), it does the copy's
// part. The answer is the exit code.

#include <cstdint>

inline constexpr std::int32_t kUninstalled = 0;  // everything removed
inline constexpr std::int32_t kLeftOver = 1;  // something stays: the entry and a record of it kept
inline constexpr std::int32_t kNotConfirmed = 2;  // 否: nothing changed

std::int32_t UninstallerMain();
