#pragma once
// The record of what one extraction did in its destination, and its two
// endings: undone (the extraction, or what its caller did after it, failed)
// or committed (the caller keeps the result).
//
// Every path is absolute (as GetFullPathNameW resolves it when the walk
// writes it) and GBK text (code page 936) whatever the process code page;
// the calls here convert it with code page 936 and use the wide file
// functions. A folder path has no final backslash.
//
// A file that existed before the extraction wrote over it was first moved
// aside: renamed in its own folder to its name followed by a suffix of the
// run's (text/MovedAsideName.h) that no existing file has, with its bytes,
// attributes and times, and never copied. Until the record is undone or
// committed that name holds the original. With a journal, each change is
// written there before it is made (ExtractionJournal.h), so a process
// killed in between leaves a true account; the next run may then start
// with a record that already holds the killed run's changes, taken over
// from its journal.

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "extraction/AlreadyRight.h"
#include "extraction/ExtractionJournal.h"
#include "text/ByteBlock.h"

// A file that existed and was replaced.
struct ReplacedFile {
  AnsiText path;        // the file's own path, which now holds the replacement
  AnsiText movedAside;  // the name its original waits under until undone or committed
};

// A folder below the product folder that existed and was moved aside whole
// (CoveredFolders.h: its whole tree the archive's own), a new folder created
// in its place (and listed in createdFolders).
struct ReplacedFolder {
  AnsiText path;        // the folder's own path, which now holds the new tree
  AnsiText movedAside;  // the name its original tree waits under
};

// A file of a moved-aside tree that no record names: someone else's, put
// into the tree before or after it was moved, given back (win/TreeRemoval.h,
// RemoveMovedTree). GBK, absolute.
struct GivenBackFile {
  AnsiText from;  // where it lay in the moved-aside tree
  AnsiText to;    // where it lies now, in the new tree
  bool beside;    // its own name was taken: kept beside that file under `to`
  bool operator==(const GivenBackFile&) const = default;
};

// A routine called at a step of the work on a record, with its context.
struct StepHook {
  void (*routine)(void* context) = nullptr;  // none: nullptr
  void* context = nullptr;
};

struct ExtractionRecord {
  // Folders the extraction created (the destination and its missing
  // ancestors among them), in creation order: every folder after its parent.
  std::vector<AnsiText> createdFolders;
  // Files that did not exist before, in creation order.
  std::vector<AnsiText> createdFiles;
  // Files that existed, each moved aside before its replacement was written.
  std::vector<ReplacedFile> replacedFiles;
  // Folders that existed, each moved aside whole before the new folder of
  // that name was created, in the order they were moved.
  std::vector<ReplacedFolder> replacedFolders;
  // Moved-aside originals of earlier, kept runs that could not be deleted
  // then (a program ran from one): no originals any more, deleted at commit.
  std::vector<AnsiText> leftovers;
  // The extraction's destination, absolute, without a final backslash (set
  // by the walk): below its children, the entries' top folders, nothing is
  // moved, renamed or deleted through a link (LinkFreePlaces.h); empty: each
  // path is checked below its own folder only.
  AnsiText destination;
  // Called by the walk after each folder it moved aside whole (its new
  // folder made); none by default.
  StepHook folderMoved;
  // Called after each file or folder is moved aside, before the new file or
  // folder of its name is made; none by default.
  StepHook movedHook;
  // Where every change is written before it is made; none: nullptr.
  std::unique_ptr<ExtractionJournal> journal;
  // The files an earlier installation into the destination wrote, as its
  // record names them, set by the caller before the walk (empty: none). One
  // that is already right (AlreadyRight.h) where the walk would write it is
  // kept as it is: not moved aside, not written, not journaled (nothing of
  // it changes), listed in keptFiles.
  InstalledFiles installedBefore;
  // The walk compares the content of every file installedBefore names with
  // its entry instead (the CRC-32 of its bytes and its size; the time does
  // not count), keeps the ones equal to it and writes the others; no folder
  // is moved aside whole.
  bool repair = false;
  // The files kept as they were, in the walk's order: the run's result as
  // much as the files it wrote, but no change of it, so neither the undo nor
  // the commit touches them.
  std::vector<AnsiText> keptFiles;
  // The CRC-32 of the entry each file the walk wrote or kept holds, by the
  // PathKey of its absolute GBK path (text/PathCompare.h).
  std::unordered_map<std::wstring, std::uint32_t> entryChecks;
  // The journal asked for could not be started, so nothing was unpacked
  // and there is nothing to undo.
  bool journalFailed = false;
  // An undo of this record could not do every step (UndoExtraction answered
  // false; set by its caller): what it could not remove or put back stays.
  bool undoNotWhole = false;
  // The tag of this run's moved-aside suffix (MovedAsideSuffix); 0: one is
  // drawn when the first file is moved aside and kept here. A run with a
  // journal draws it when the journal starts (MovedAside.h's DrawAsideTag).
  std::uint32_t asideTag = 0;
  // Where a failed extraction stopped: the destination it could not create,
  // the target path of the entry it could not write (the entry's name when
  // no target could be made of it), or the archive it could not read; empty
  // while nothing failed.
  AnsiText failurePath;
  // Why the installation stopped: the Windows error of the call that failed
  // (set by the walk when it fails, and by whoever fails after it on this
  // record); 0 while nothing failed. Undoing and committing leave it.
  std::uint32_t failureError = 0;
  // The link (or the path through one) that stopped the run: a file or
  // folder it would have moved aside, replaced or deleted, left as it is
  // (failureError ERROR_ACCESS_DENIED); empty while none was met.
  AnsiText linkMet;
  // The files found in the moved-aside trees the commit deleted that were
  // not the product's, given back into the new trees.
  std::vector<GivenBackFile> givenBack;
};

// Called by UndoExtraction after each file it put back or deleted, with its
// context.
using UndoStepHook = StepHook;

// Puts the places back as they were before the extraction, every file and
// folder reached as itself (LinkFreePlaces.h: a link in the way is left and
// the undo is not whole): each replaced
// file's replacement deleted and its original renamed back from its
// moved-aside name (newest record first; a replacement goes only when its
// original is there to take its place), the created files deleted
// (read-only ones too), then the created folders that are empty removed,
// deepest first. A file or folder that is already gone counts as removed;
// a folder that something else now holds files in stays. True when every
// created file is gone and every original is back; on false the rest is
// still done, and an original that could not go back keeps its moved-aside
// name. Leftovers are not touched.
bool UndoExtraction(const ExtractionRecord& record, UndoStepHook hook = {});

// Keeps the extraction's result: the journal told (Committed), then every
// moved-aside original file and every leftover deleted, each reached as
// itself (LinkFreePlaces.h: a link in its place, or on its way below the top
// folder, is left and stays a leftover; one already gone counts as
// deleted). A leftover folder goes as a whole tree, never through a link
// inside it, checked against this record as it goes: a file in it at r is
// deleted only when the record names the file at r in the new folder of its
// name (one this run wrote); any other is given back there (or beside a
// file of that name) and listed in record.givenBack (win/TreeRemoval.h,
// RemoveMovedTree). The moved-aside folders are not deleted here, where a
// user waits: their trees join the answer, to be deleted after the run (the
// uninstaller's leftover finisher). The answer is what was not deleted: the
// leftovers from now on, each once.
std::vector<AnsiText> CommitExtraction(ExtractionRecord& record);

// The first of the record's leftovers that is a link or lies behind one
// below its top folder: the commit would leave it. Empty when none is.
AnsiText LeftoverBehindLink(const ExtractionRecord& record);

// Where the content path held before the extraction is now: its moved-aside
// name when the record replaced it, nothing (empty) when the record created
// it, path itself otherwise. Paths compared as the file system does.
AnsiText OriginalPathOf(const ExtractionRecord& record, const AnsiText& path);
