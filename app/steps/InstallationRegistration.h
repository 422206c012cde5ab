#pragma once
// What a successful unpacking is followed by, on every road: the uninstaller
// written into the product folder, the installation's record beside it, and
// the Apps entry that names both. Only when all three are written is the
// installation kept (InstallationSettlement.h).

#include "text/ByteBlock.h"

struct ExtractionRecord;
struct InstallationPlaces;

// Before the walk into places.productFolder, the files the earlier installation there
// wrote, as its record names them (read where this run keeps it: its
// moved-aside original when a killed run's journal was taken over; a
// damaged record gives what can be read of it), into record.installedBefore
// for the walk to keep the ones already right; a record of an earlier form
// names none but for a repair (RepairChoice.h), which is set in
// record.repair. Nothing when there is no earlier record.
void KnowEarlierInstallation(const InstallationPlaces& places, ExtractionRecord& record);

// For the installation into places.productFolder that `record` describes:
// 1. Uninstall.exe written from UninstallerBytes in one write, straight from
//    the program image;
// 2. Uninstall.dat (installation/RecordFile.h): the folders this
//    installation created and the files it created, replaced or kept, with
//    their sizes, times and entries' CRC-32 (one listing per folder), merged with the record an
//    earlier installation into the same product folder left there (as it was before this run: its
//    moved-aside original when this run replaced it), so that the uninstaller removes what any of
//    them put there; an earlier record that cannot be read whole gives what can be read of it
//    (SalvageRecordFile), never nothing. Its leftovers join record.leftovers;
// 3. the Apps entry (installation/AppsEntry.h) for that product folder, with
//    this installer's product version, the size of everything recorded and
//    the uninstaller, and today's date, as the latest installation's
//    (installation/AppsEntries.h: an earlier one of another folder keeps an
//    entry of its own).
// The record and the entry are the run's scope's (InstallerScope.h).
// Both files are created through the extraction's recorder, so they are in
// `record` too: undoing it removes them and puts back an earlier
// installation's uninstaller and record. False at the first step that
// fails; entries that could not be written whole are then put back as they
// were.
bool RegisterInstallation(const InstallationPlaces& places, ExtractionRecord& record);
