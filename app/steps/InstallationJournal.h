#pragma once
// The installer's journal (installation/JournalFile.h) as the extraction's
// record writes it (archive/ExtractionJournal.h), and what a run takes over
// from the journal an earlier, killed run into the same product folder
// left.
//
// The journals live in the user's local application data, in the folder
// "NorvaneSetup" (removed again when it holds none): the destination and its
// parents may not exist yet when the first folder is created, and the
// journal must be on disk before that. An installation of every user's
// keeps them in %ProgramData%\NorvaneSetup instead, which every
// administrator's run sees, made only administrators' to write
// (win/MachineFolder.h).

#include "text/ByteBlock.h"

struct ExtractionRecord;
struct InstallationPlaces;

// The folder "NorvaneSetup" of the run's scope (InstallerScope.h), as
// UTF-16; empty when the shell names none.
std::wstring InstallationJournalFolder();

// Starts this run's journal for the installation into places.productFolder
// and gives it to record (record.journal), which must be empty, with the
// run's tag
// (record.asideTag, drawn here and held by the journal's header). The
// journal is the product folder's whatever its spelling (JournalIdentity.h;
// one the earlier installer named by the folder's text is found too). When
// a journal of an earlier run into the same product folder is there, what
// it says is still so is taken over first, into record and into the new
// journal (which then replaces the earlier one, written whole and flushed
// first), its paths read in this run's spelling and what its lost lines
// named found by its tag (JournalRecovery.h):
// - from a run that was not kept, the folders it created that exist, the
//   files it created that exist, and the files and folders it moved aside
//   whose moved-aside name still holds the original (with the new folder in
//   the place of each such folder): this run keeps or undoes them as its
//   own, so an undo goes back to the state before the killed run, and
//   nothing of it is forgotten by the record this run writes;
// - from a run that was kept, the moved-aside originals it could not delete
//   or left to be deleted after it (leftovers, files or folders' trees,
//   deleted when this run is kept); one that is gone counts as deleted.
// A journal there that cannot be read or is another folder's is set aside
// (SetJournalAside) and nothing of it taken. Each of these steps goes into
// the run's log (InstallerLog.h). False, with record unchanged but for its
// failureError and journalFailed, when the journal cannot be written, or the one there cannot
// be set aside (ERROR_FILE_CORRUPT): nothing may then be unpacked (an
// earlier account is never replaced by one that forgets it).
bool StartInstallationJournal(const InstallationPlaces& places, ExtractionRecord& record);
// The same for an installation into directory (PlacesOfDirectory).
bool StartInstallationJournal(const AnsiText& directory, ExtractionRecord& record);
