#pragma once
// The copy of the installer whose product holds one large file of zeros
// (make-zero-entry-archive.py): "Norvane/", "Norvane/Norvane.exe" (a small
// program) and "Norvane/data.bin" of NORVANE_ZERO_ENTRY_MEBIBYTES MiB, the
// third of three entries. A run of it is held half-way through that file
// by the pause point below (app/PausePoints.h), on the writer thread, for as
// long as a case needs: no case counts on the file taking long to write.

#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/e2e/InstallerDriver.h"

namespace e2e {

inline constexpr ULONGLONG kZeroEntrySize = static_cast<ULONGLONG>(NORVANE_ZERO_ENTRY_MEBIBYTES)
                                            << 20;

inline std::wstring ZeroEntrySetupPath() {
  std::wstring path = L"Z:" + Wide(NORVANE_ZERO_ENTRY_SETUP_EXE);
  std::replace(path.begin(), path.end(), L'/', L'\\');
  return path;
}

// The settings that hold a run after the chunk (16 KB) half-way through
// data.bin, counted over every file the walk writes (Norvane.exe's few
// chunks come first), and create the file signal there (HeldAt).
inline std::vector<EnvironmentSetting> HeldHalfWayThroughTheLargeFile(const std::wstring& signal) {
  return HeldAt("chunk-" + std::to_string(kZeroEntrySize / 16384 / 2), signal);
}

}  // namespace e2e
