#pragma once
// Where an unattended run (/S) installs when no /D= names a directory, as a
// deployment tool that installs or upgrades without a location expects:
// where the scope's latest earlier installation that still stands is
// (InstallerScope.h), otherwise the scope's folder for programs: for this
// user %LOCALAPPDATA%\Programs (the product landing in
// %LOCALAPPDATA%\Programs\Norvane), for every user the 32-bit Program Files
// folder (%ProgramFiles(x86)%\Norvane on 64-bit Windows). The window's path
// box is not filled from here: it starts empty, as it always has.

#include "text/ByteBlock.h"

// The installation directory of an earlier installation whose product
// folder is installLocation (the Apps entry's InstallLocation, the product
// folder "<directory>\Norvane"): <directory>, when the product lands in
// exactly that folder from there (InstalledProductFolder) and the folder
// still holds the uninstaller as a file. Otherwise the empty text (no
// earlier installation to follow: its folder moved or removed, or a
// location that no installation from here would have written).
AnsiText DirectoryOfEarlierInstallation(const AnsiText& installLocation);

// DirectoryOfEarlierInstallation of the first of the scope's Apps entries,
// the latest first (StandingAppsEntryLocations), that gives one; without
// one, the local application data folder (CSIDL_LOCAL_APPDATA) followed by
// "Programs", or for every user CSIDL_PROGRAM_FILESX86 (CSIDL_PROGRAM_FILES
// where that names none) without its final backslash. The empty text when
// neither can be had as whole GBK.
AnsiText DefaultInstallationDirectory();
