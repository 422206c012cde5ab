#pragma once
// After a kept installation: the moved-aside trees it left (whole folders of
// an earlier installation, archive/CoveredFolders.h) are not deleted while
// the installation runs, where the user waits for it. The product folder's
// uninstaller, just written, deletes them in a process of its own
// (Uninstall.exe /LEFTOVERS, uninstaller/LeftoverFinishing.h), which the
// installer starts and does not wait for. What that process does not
// finish stays a leftover of the record, deleted by the next installation
// or by the uninstaller.

struct InstallationPlaces;

// What the finisher's log is named: the installer's log (/LOG=) followed by
// this; without one the finisher writes none.
inline constexpr wchar_t kFinisherLogSuffix[] = L".leftovers.log";

// Starts places.wideUninstaller ("<product folder>Uninstall.exe")
// /LEFTOVERS, with /LOG="<the installer's log>.leftovers.log" when the
// installer writes a log: the program named by its full path, no handle
// inherited, no window, its handles closed at once, in the system folder.
// True when the process was started.
bool StartLeftoverFinisher(const InstallationPlaces& places);
