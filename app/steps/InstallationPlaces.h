#pragma once
// The places of one installation, worked out once where its directory is
// read and handed to every step after that: the running check, the log, the
// journal, the registration, the leftovers, the finisher, the settlement
// and the shortcut. No step resolves the directory again.

#include <string>

#include "text/ByteBlock.h"

struct InstallationPlaces {
  // The directory installed into, in the form it was given to
  // PlacesOfDirectory (after NormalInstallationDirectory, its one normal
  // form): what the extraction unpacks under, what the log and the path box
  // show. GBK text.
  AnsiText directory;
  // Where the archive's entry "Norvane/" lands below directory, absolute,
  // with its final backslash (InstalledProductFolder): the uninstaller, the
  // record, the journal's name and the Apps entry are this folder's. GBK
  // text; empty when it is not whole GBK.
  AnsiText productFolder;
  // productFolder as the wide file functions take it; empty with it.
  std::wstring wideProductFolder;
  // Where "Norvane/Norvane.exe" lands (InstalledExecutablePath): the program
  // the running check looks for and the shortcut names. GBK text; empty
  // when it is not whole GBK.
  AnsiText executable;
  // The uninstaller and the installation's record in productFolder
  // (installation/ProductFiles.h), GBK text and as the wide file functions
  // take them; all empty with productFolder.
  AnsiText uninstaller;
  AnsiText record;
  std::wstring wideUninstaller;
  std::wstring wideRecord;
};

// The places of an installation into directory, taken as it is: the caller
// has made it the one normal form (NormalInstallationDirectory) or reads
// back a directory already installed into.
InstallationPlaces PlacesOfDirectory(const AnsiText& directory);

// typed's places when it has a normal form (NormalInstallationDirectory),
// with places.directory that form; false, with places left as they were,
// when it has none.
bool PlacesOfTypedDirectory(const AnsiText& typed, InstallationPlaces& places);
