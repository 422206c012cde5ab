#pragma once
// The uninstaller's last step: removing itself and its record. A running
// program cannot delete its own image, so the uninstaller hands over to a
// copy of itself in a fresh folder of the temporary directory
// (installation/UninstallerCopies.h). The copy waits for the uninstaller to
// end, then deletes it and the record and removes the recorded folders that
// are empty by then (the product folder among them, unless the user keeps
// files there). The copy's own folder goes at the next run of the installer
// or the uninstaller.

#include <windows.h>

#include "text/ByteBlock.h"

// Starts the finishing copy for productFolder (ending in a backslash), held
// suspended until the Apps entry is deleted (RemoveAppsEntryOf), then lets
// it run. The copy inherits a handle to this process to wait on. False with
// nothing changed (no copy left running or on disk, the entry kept) when the
// copy cannot be made or started or the entry cannot be deleted.
bool HandOverToFinishingCopy(const AnsiText& productFolder);

// The copy's part, started by HandOverToFinishingCopy: waits until original
// has ended (and closes it), then removes the uninstaller, the record and
// the recorded folders that are empty.
void FinishAfterOriginal(HANDLE original, const AnsiText& productFolder);
