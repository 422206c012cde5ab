#pragma once
// Where an unattended run (/S) installs when no /D= names a directory, as a
// deployment tool that installs or upgrades without a location expects:
// where this user's latest earlier installation that still stands is,
// otherwise the per-user folder for programs, %LOCALAPPDATA%\Programs (the
// product landing in %LOCALAPPDATA%\Programs\Norvane). The window's path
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

// DirectoryOfEarlierInstallation of the first Apps entry, the latest
// first (StandingAppsEntryLocations), that gives one; without one, the
// local application data folder (CSIDL_LOCAL_APPDATA) followed by
// "Programs". The empty text when neither can be had as whole GBK.
AnsiText DefaultInstallationDirectory();
