#pragma once
// Fills an ExtractionRecord while a walk creates folders and files: the
// folder and file creation of DirectoryPath.h call it when they are given
// one.
//
// A file the walk writes is one of:
// - new in a folder this walk created: created at once (CREATE_NEW), no
//   other call;
// - written before by this walk (a second entry for the same path): written
//   over, nothing more recorded (undoing the first write covers it);
// - an existing file elsewhere: renamed in its folder to MovedAsidePath (its
//   bytes, attributes and times go with it), then the replacement created.
//   A read-only file, a folder in its place, or a file another process
//   holds open without delete sharing fails, and nothing is moved: the
//   same answers as writing over it without a record gives;
// - an existing moved-aside name beside it: a walk with a record was killed
//   there after moving the original aside. That copy is taken as the
//   original: the file now in its place (the killed walk's, whole or not) is
//   deleted, and the copy is recorded as this walk's moved-aside original,
//   deleted by CommitExtraction or renamed back by UndoExtraction. So
//   nothing accumulates, and an undo returns to the state before the killed
//   walk for every file it had replaced.

#include <windows.h>

#include <unordered_set>

#include "archive/ExtractionRecord.h"
#include "text/ByteBlock.h"
#include "win/UniqueHandle.h"

class ExtractionRecorder {
 public:
  // Appends to record, which must outlive the recorder; what the record
  // holds already counts as this walk's.
  explicit ExtractionRecorder(ExtractionRecord& record);

  // Notes the folder at path, which CreateDirectory has just created. When
  // its absolute path cannot be had, the folder is removed again and the
  // answer is false (the record would miss it).
  bool NoteCreatedFolder(const AnsiText& path);

  // Creates the file at path (its folder exists) for writing with the given
  // access, sharing and attributes, as CREATE_ALWAYS would, recording what
  // it did as above. No handle on failure, with the failing call's last
  // error.
  UniqueHandle CreateTargetFile(const AnsiText& path, DWORD access, DWORD sharing,
                                DWORD attributes);

 private:
  enum class Existing { kNone, kMovedAside, kFailed };
  Existing MoveAsideExisting(const AnsiText& absolute);

  ExtractionRecord& record;
  std::unordered_set<AnsiText> createdFolders;  // absolute, without a final backslash
  std::unordered_set<AnsiText> writtenFiles;    // absolute: created or replaced
};
