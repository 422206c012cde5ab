#pragma once
// The uninstaller's last step: removing itself, its record and the folders
// they keep. A running program cannot delete its own image, so the
// uninstaller deletes its record itself and hands over to a copy of itself
// in a fresh folder of the temporary directory
// (installation/UninstallerCopies.h). A running image can be renamed within
// its volume, though: where the copy folder lies on the product folder's
// volume, the uninstaller moves its own image there and removes the product
// folder and its recorded parents itself before it ends, so that an
// installation started the moment it has ended finds none of them (and
// records them as its own when it creates them again). The copy is given
// handles, never names: it inherits a handle to the uninstaller's process,
// one to the uninstaller's own file and, when the image could not be moved,
// one to each folder left to remove, all opened by the uninstaller with
// DELETE access and without passing through a link. The copy waits for the
// uninstaller to end, then deletes exactly those objects
// (win/OpenedDeletion.h): whatever was put in their place meanwhile under
// the same names (a new installation's uninstaller) is not touched, and a
// folder that is not empty stays. The copy's own folder goes at the next run
// of the installer or the uninstaller.

#include <cstdint>
#include <vector>

#include "installation/AppsEntries.h"
#include "installation/InstallationScope.h"
#include "text/ByteBlock.h"

// Starts the finishing copy for productFolder (ending in a backslash), held
// suspended until the record is deleted and the installation's Apps entries
// removed (RemoveAppsEntriesOf, below the scope's root, whose outcome goes
// into entries), then lets it run. folders: the recorded folders the
// uninstaller and the record keep from being empty, deepest first (the
// product folder and its parents). False when any step fails: no copy left
// running or on disk, the entries as they were, the record perhaps gone
// (the caller writes what is left).
bool HandOverToFinishingCopy(const AnsiText& productFolder, InstallationScope scope,
                             const std::vector<AnsiText>& folders, AppsEntryRemoval& entries);

// The copy's part, started by HandOverToFinishingCopy with the inherited
// handles (the uninstaller's process first, then its file, then the
// folders): waits until that process has ended, then deletes the file (for
// up to 10 s while the system still holds the image) and the folders that
// are empty, in order. Every handle is closed.
void FinishAfterOriginal(const std::vector<std::uintptr_t>& handles);
