#pragma once
// Where an extraction with a record writes each change it is about to make
// in its destination, before it makes it: the record kept on disk, so that
// a process ended at any point leaves an account that the next run can
// trust (the installer keeps it as installation/JournalFile.h's journal).
// Paths are absolute GBK text, as in ExtractionRecord.h.
//
// Every call answers whether the line was written; on false the change is
// not made and the extraction fails there. An ExtractionRecord owns its
// journal.

#include "text/ByteBlock.h"

class ExtractionJournal {
 public:
  virtual ~ExtractionJournal() = default;

  // A folder about to be created with CreateDirectoryW.
  virtual bool FolderToCreate(const AnsiText& path) = 0;
  // A file about to be created where none is.
  virtual bool FileToCreate(const AnsiText& path) = 0;
  // A file about to be renamed to path followed by suffix.
  virtual bool FileToMoveAside(const AnsiText& path, const AnsiText& suffix) = 0;
  // A folder about to be renamed whole to path followed by suffix (every
  // file and folder of its tree the archive's own, CoveredFolders.h), so
  // that a new, empty folder takes its place.
  virtual bool FolderToMoveAside(const AnsiText& path, const AnsiText& suffix) = 0;
  // The change of the latest call for path was not made: the name was
  // taken already (by a folder or file that existed, or a moved-aside name
  // in use).
  virtual bool NotMade(const AnsiText& path) = 0;
  // Every line so far on the disk, not only handed to the system: asked
  // before a move tries the next tag after a taken name, so that what
  // survives a machine switched off counts that move's attempts
  // (installation/JournalFile.h).
  virtual bool Flush() = 0;
  // The run is kept from now on (CommitExtraction, before it deletes
  // anything): the originals it moved aside are no originals any more.
  virtual bool Committed() = 0;
  // The run is over and nothing of it is pending: the journal has served
  // and goes. Its owner says so, once what is left of the run (leftovers)
  // is written down elsewhere; a run whose undo was not whole keeps it.
  virtual void Ended() = 0;
};
