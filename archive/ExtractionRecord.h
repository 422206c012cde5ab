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
// aside: renamed in its own folder to MovedAsidePath(path), with its bytes,
// attributes and times, and never copied. Until the record is undone or
// committed that name holds the original; a process killed in between leaves
// it there, and the next extraction with a record into the same place takes
// it as the file's original (see ExtractionRecorder.h).

#include <cstdint>
#include <vector>

#include "text/ByteBlock.h"
#include "text/MovedAsideName.h"

// A file that existed and was replaced.
struct ReplacedFile {
  AnsiText path;        // the file's own path, which now holds the replacement
  AnsiText movedAside;  // MovedAsidePath(path): the original until undone or committed
};

struct ExtractionRecord {
  // Folders the extraction created (the destination and its missing
  // ancestors among them), in creation order: every folder after its parent.
  std::vector<AnsiText> createdFolders;
  // Files that did not exist before, in creation order.
  std::vector<AnsiText> createdFiles;
  // Files that existed, each moved aside before its replacement was written.
  std::vector<ReplacedFile> replacedFiles;
  // Where a failed extraction stopped: the destination it could not create,
  // the target path of the entry it could not write (the entry's name when
  // no target could be made of it), or the archive it could not read; empty
  // while nothing failed.
  AnsiText failurePath;
  // Why the installation stopped: the Windows error of the call that failed
  // (set by the walk when it fails, and by whoever fails after it on this
  // record); 0 while nothing failed. Undoing and committing leave it.
  std::uint32_t failureError = 0;
};

// Puts the places back as they were before the extraction: each replaced
// file's replacement deleted and its original renamed back from its
// moved-aside name (newest record first; a replacement goes only when its
// original is there to take its place), the created files deleted
// (read-only ones too), then the created folders that are empty removed,
// deepest first. A file or folder that is already gone counts as removed;
// a folder that something else now holds files in stays. A path may be
// recorded more than once (two entries of one path): it gets back what it
// held before the first. True when every created file is gone and every
// original is back; on false the rest is still done, and an original that
// could not go back keeps its moved-aside name.
bool UndoExtraction(const ExtractionRecord& record);

// Keeps the extraction's result: every moved-aside original deleted (one
// already gone counts as deleted). True when none is left.
bool CommitExtraction(const ExtractionRecord& record);
