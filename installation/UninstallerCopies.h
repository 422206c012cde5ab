#pragma once
// The uninstaller's temporary copies. A running program cannot delete its own
// image, so the uninstaller copies itself into a folder of its own in the
// user's temporary directory, "%TEMP%\NorvaneUninstall-XXXXXXXX\", and that
// copy removes the uninstaller once it has ended. The copy cannot remove
// itself either (deleting at the next restart needs administrator rights):
// every later run of the installer or the uninstaller removes the copy
// folders whose program no longer runs. The folder is made fresh for each
// copy, so no library can have been planted beside the program it holds.
//
// These paths stay UTF-16 from the platform to the platform: the temporary
// directory may hold characters that code page 936 lacks.

#include <string>

// A new, empty copy folder, with its final backslash; empty when none could
// be made.
std::wstring CreateUninstallerCopyFolder();

// Removes every copy folder of the temporary directory with everything the
// uninstaller put into it (the copy's program and a moved image), except
// those whose program still runs. Only
// folders of the exact name form above (eight upper-case hexadecimal digits)
// count, never a link of that name, and nothing is reached through a link
// (win/LinkFreeFolder.h).
void RemoveStaleUninstallerCopies();

// The copy's program inside a copy folder.
std::wstring UninstallerCopyPath(const std::wstring& copyFolder);

// Where the uninstaller moves its own running image inside the copy folder
// when the folder lies on the image's volume: "Uninstall.exe.moved".
std::wstring MovedUninstallerPath(const std::wstring& copyFolder);
