#pragma once
// Fills an ExtractionRecord while a walk creates folders and files: the
// folder and file creation of DirectoryPath.h call it when they are given
// one.
//
// A file the walk writes is one of:
// - new in a folder this walk created: created at once (CREATE_NEW), no
//   other call;
// - an existing file elsewhere: renamed in its folder to MovedAsidePath (its
//   bytes, attributes and times go with it), then the replacement created.
//   A read-only file, a folder in its place, or a file another process
//   holds open without delete sharing fails, and nothing is moved: the
//   same answers as writing over it without a record gives;
// - an existing file with a moved-aside name beside it: a walk with a
//   record was killed there after moving the original aside (or this walk
//   moved it aside for an earlier entry of the same path). That copy is
//   taken as the original: the file in its place (the other write's, whole
//   or not) is deleted, and the copy is recorded as the original, deleted
//   by CommitExtraction or renamed back by UndoExtraction. So nothing
//   accumulates, and an undo returns to the state before the killed walk
//   for every file it had replaced.
// A file with a moved-aside name beside it and none in its place (killed
// between the rename and the new file) is recorded the same way.

#include <windows.h>

#include <string>
#include <vector>

#include "archive/ExtractionRecord.h"
#include "text/ByteBlock.h"
#include "win/UniqueHandle.h"

class ExtractionRecorder {
 public:
  // Appends to record, which must outlive the recorder. Folders the record
  // holds already are not looked up: files in them count as existing ones.
  explicit ExtractionRecorder(ExtractionRecord& record);
  ExtractionRecorder(const ExtractionRecorder&) = delete;
  ExtractionRecorder& operator=(const ExtractionRecorder&) = delete;

  // Notes the folder at path (as the wide file functions take it), which
  // CreateDirectoryW has just created. When its absolute path cannot be had
  // in GBK, the folder is removed again and the answer is false
  // (ERROR_NO_UNICODE_TRANSLATION): the record would miss it.
  bool NoteCreatedFolder(const std::wstring& path);

  // Creates the file at path (its folder exists) for writing with the given
  // access, sharing and attributes, as CREATE_ALWAYS would, recording what
  // it did as above. No handle on failure, with the failing call's last
  // error; nothing is created when the absolute path cannot be had in GBK.
  UniqueHandle CreateTargetFile(const std::wstring& path, DWORD access, DWORD sharing,
                                DWORD attributes);

 private:
  // A path made absolute, in its two forms.
  struct Absolute {
    std::wstring wide;  // FullFileSystemPathOf
    AnsiText gbk;       // as the record holds it
  };
  static bool AbsoluteOf(const std::wstring& path, Absolute& absolute);

  enum class Existing { kNone, kMovedAside, kFailed };
  Existing MoveAsideExisting(const Absolute& file);

  ExtractionRecord& record;
  // The folders this recorder created, absolute and without a final
  // backslash, sorted: the files in them cannot have existed before.
  std::vector<std::wstring> createdFolders;
};
