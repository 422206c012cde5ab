#pragma once
// How an installation ends once its unpacking is over, on every road (the
// install button, an unattended run): kept, or undone before the failure is
// shown, so that a failed installation leaves the destination as it was.

#include <cstdint>

#include "text/ByteBlock.h"

struct ExtractionRecord;
struct InstallationPlaces;

// extractionAnswer: ExtractArchive's answer; places: those of the
// installation directory it unpacked into; record: what that extraction did
// there. With
// the answer 1 the uninstaller, the installation's record and the Apps entry
// are written (RegisterInstallation, which adds its files to record); when
// that succeeds the installation is kept: the originals of the files it
// replaced, moved aside meanwhile, are deleted (CommitExtraction). Any other
// answer, or a registration that fails, undoes it (UndoExtraction): its
// files and emptied folders removed, every replaced file back as it was.
// A failed registration's Windows error is noted in record.failureError
// first, as the walk notes its own. The record's journal
// (InstallationJournal.h) goes once nothing of the run is pending: after a
// whole undo, or once the originals that could not be deleted are written
// into the installation's record as leftovers. The folders the extraction
// moved aside whole are such leftovers from the start: once the record
// names them, the product folder's uninstaller is started to delete them
// (LeftoverFinisherStart.h). True when kept.
bool SettleInstallation(std::int32_t extractionAnswer, const InstallationPlaces& places,
                        ExtractionRecord& record);
// The same for an installation into directory (PlacesOfDirectory).
bool SettleInstallation(std::int32_t extractionAnswer, const AnsiText& directory,
                        ExtractionRecord& record);
