#pragma once
// Fills an ExtractionRecord while a walk creates folders and files: the
// folder and file creation of DirectoryPath.h call it when they are given
// one. With the record's journal, every change is written there before it
// is made (ExtractionJournal.h).
//
// A file the walk writes is one of:
// - one the record holds already (written earlier in this walk, by an
//   earlier entry of the same path, or taken over from a killed run's
//   journal): the file in its place is the run's own, whole or not, and is
//   deleted (read-only too) and created again; nothing new is recorded;
// - new in a folder this walk created: created at once (CREATE_NEW), no
//   other call;
// - an existing file elsewhere: moved aside (MovedAside.h: its bytes,
//   attributes and times go with it under a name no file has), then the
//   replacement created. A read-only file, a folder in its place, or a file
//   another process holds open without delete sharing fails, and nothing is
//   moved: the same answers as writing over it without a record gives.
// - one the record's installedBefore names that is already right
//   (KeepIfRight): kept as it is, nothing changed, listed in keptFiles.
// Any other file is the user's, whatever its name: one that looks like a
// moved-aside original (X.~replaced-...) is a file like any other and is
// never deleted, renamed or written over unless the archive names it.
//
// Links: given the extraction's destination, the recorder never creates,
// moves aside or deletes anything through a link (a junction, a symbolic
// link, any reparse point) below an entry's top folder, the product folder:
// such a folder in a file's or a new folder's path fails the write with
// ERROR_ACCESS_DENIED and nothing is changed where it points. The top
// folder itself and the destination may be links (their owner's choice).
// Under Wine a Unix link to a folder shows as a reparse point too. Every
// file or folder it moves aside or deletes is opened as itself and changed
// through that handle (LinkFreePlaces.h), so that a link to a file, which
// under Wine only its final path tells, fails the same way; the link is
// named in the record (linkMet).
//
// Told the archive's entries (KnowArchive), the recorder moves an existing
// folder below a top folder aside whole when it first meets it and its
// whole tree is the archive's (CoveredFolders.h), and creates it anew
// (recorded and journaled as any created folder, its original in
// replacedFolders): every file below it is then new. Any other folder, and
// one whose rename is refused (on Windows while a file inside is open), is
// gone into file by file as above, with the same answers.

#include <windows.h>

#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "extraction/AlreadyRight.h"
#include "extraction/CoveredFolders.h"
#include "extraction/ExtractionRecord.h"
#include "extraction/LinkFreePlaces.h"
#include "extraction/ListedFolders.h"
#include "text/ByteBlock.h"
#include "win/UniqueHandle.h"

// A file the walk expects to keep, as RecordKeeper::ExpectsToKeep found it.
struct ExpectedFile {
  std::wstring absolute;  // its path, absolute (FullFileSystemPathOf); empty: none
  std::wstring key;       // WidePathKey of absolute
  EntryContent content;   // what its entry would write
};

class RecordKeeper {
 public:
  // Appends to record, which must outlive the recorder. Folders the record
  // holds already are not looked up: files in them count as existing ones.
  // destination: the extraction's, as the wide file functions take it
  // (links below its entries' top folders are refused); none: empty.
  explicit RecordKeeper(ExtractionRecord& record, const std::wstring& destination = {});
  RecordKeeper(const RecordKeeper&) = delete;
  RecordKeeper& operator=(const RecordKeeper&) = delete;

  // The archive's entries, from its central directory, before the walk; a
  // recorder without a destination ignores them.
  void KnowArchive(std::vector<ArchiveName> names);

  // A directory entry's folder at path is about to be ensured: each folder
  // from below the top folder down to it that the recorder meets for the
  // first time may be moved aside whole and made anew (above). made: path
  // itself was so made. False (the entry fails) only when a journal line or
  // the new folder could not be written; a link is left to the walk.
  bool EnterFolder(const std::wstring& path, bool& made);

  // CreateDirectoryW on path (as the wide file functions take it), noted in
  // the journal first and in the record once made. False with
  // CreateDirectoryW's error (ERROR_ALREADY_EXISTS for a taken name, which
  // the journal is told), and with ERROR_NO_UNICODE_TRANSLATION, nothing
  // created, when the folder's absolute path cannot be had in GBK: the
  // record would miss it.
  bool CreateFolder(const std::wstring& path);

  // Creates the file at path (its folder exists) for writing with the given
  // access, sharing and attributes, as CREATE_ALWAYS would, recording what
  // it did as above. No handle on failure, with the failing call's last
  // error; nothing is created when the absolute path cannot be had in GBK.
  // absolute: path resolved already (FullFileSystemPathOf), as the walk
  // has it from MakeTargetPath; empty: resolved here.
  UniqueHandle CreateTargetFile(const std::wstring& path, DWORD access, DWORD sharing,
                                DWORD attributes, const std::wstring& absolute = {});

  // A file entry with this content is about to be written at path: its
  // CRC-32 noted in the record (entryChecks). True when the file there may
  // be kept: the record's installedBefore names it (with this content, but
  // for a repair) and it is none of the run's own. Nothing is looked at on
  // disk and nothing changes: the walk settles the files it handed over
  // before it asks KeepIfRight.
  bool MayKeep(const std::wstring& path, const EntryContent& entry,
               const std::wstring& absolute = {});
  // The file at path kept as it is when its folders below the top folder
  // are no links and it is already right (AlreadyRight.h, its folder
  // listed once for all its files; for a repair: a plain file of the
  // entry's size whose bytes have its CRC-32): listed in the record's
  // keptFiles, true. False otherwise, nothing changed but what looking at
  // its folders does (a covered folder moved aside whole, a link noted in
  // linkMet): the caller writes the file as any other.
  bool KeepIfRight(const std::wstring& path, const EntryContent& entry,
                   const std::wstring& absolute = {});
  // absolute: as for CreateTargetFile.
  // Before the walk: whether KeepIfRight will keep the file at path, as far
  // as MayKeep and its folder's listing tell (no link is looked for,
  // nothing changes; a repair reads no bytes here and answers false), with
  // what the walk keeps of it in expected. What the walk expects to keep it
  // need not inflate.
  bool ExpectsToKeep(const std::wstring& path, const EntryContent& entry,
                     const std::wstring& absolute, ExpectedFile& expected);
  // MayKeep and KeepIfRight for a file ExpectsToKeep answered true for,
  // from what it found.
  bool KeepExpected(const ExpectedFile& file);

  // CreateTargetFile's way for a file new in a folder this recorder
  // created whose path the record does not hold (no other call, no other
  // change: journaled, created with CREATE_NEW, recorded). Any other file,
  // and one whose creation fails, gets no handle and nothing is changed
  // but the journal's lines: CreateTargetFile then answers for it.
  UniqueHandle CreateInMadeFolder(const std::wstring& path, DWORD access, DWORD sharing,
                                  DWORD attributes, const std::wstring& absolute = {});
  // Deletes a file CreateInMadeFolder created (its handle closed), whatever
  // its attributes, and takes it out of the record as though it had never
  // been made; one gone already is taken out too. False, and it stays
  // recorded, when it could not be deleted.
  bool ForgetNewFile(const std::wstring& path);

 private:
  // A path made absolute, in its two forms.
  struct Absolute {
    std::wstring wide;  // FullFileSystemPathOf
    AnsiText gbk;       // as the record holds it
  };
  // known: path resolved already; empty: resolved here.
  static bool AbsoluteOf(const std::wstring& path, Absolute& absolute,
                         const std::wstring& known = {});
  // KeepIfRight for the absolute path wide, of that key.
  bool KeepAt(const std::wstring& wide, const std::wstring& key, const EntryContent& entry);
  // What the record's installedBefore says of the file of this key when it
  // may be kept (MayKeep); null otherwise.
  const InstalledFile* Candidate(const std::wstring& key, const EntryContent& entry) const;
  // The link at path refused: noted in the record (the first), and false
  // with ERROR_ACCESS_DENIED.
  bool RefuseLink(const AnsiText& path);

  // CREATE_NEW for a file where none is, journaled first; recorded as
  // created on success. A taken name fails with ERROR_FILE_EXISTS.
  UniqueHandle CreateNewFile(const Absolute& file, DWORD access, DWORD sharing, DWORD attributes);

  // False, with ERROR_ACCESS_DENIED, when a folder of the absolute path
  // folder below its top folder is a link (refuseLinks; otherwise true
  // there, and the folders below it not looked at); the folders found free
  // are kept. Each folder met for the first time is moved aside whole when
  // it is covered (ReplaceIfCovered).
  bool LinkFree(const std::wstring& folder, bool refuseLinks = true);
  // The folder at the absolute path folder, with those attributes, moved
  // aside and created anew when covered. False when the move's journal line
  // or the new folder failed.
  bool ReplaceIfCovered(const std::wstring& folder, DWORD attributes);

  ExtractionRecord& record;
  // The destination, absolute, with its final backslash; empty when none.
  // Resolved once, before places, which are checked below it.
  std::wstring root;
  // Where files and folders are moved aside and deleted, opened as themselves.
  LinkFreePlaces places;
  // Folders below a top folder found to be no link, absolute.
  std::unordered_set<std::wstring> linkFreeFolders;
  // The folders this recorder created, absolute and without a final
  // backslash, sorted: the files in them cannot have existed before.
  std::vector<std::wstring> createdFolders;
  // The PathKey of every file the record holds: the run's own.
  std::unordered_set<std::wstring> ownFiles;
  // Which folders may be moved aside whole; none until KnowArchive.
  std::optional<CoveredFolders> covered;
  // The folders of the files KeepIfRight looked at, each listed once.
  ListedFolders listed;
  // The folder KeepAt found no link last; empty: none.
  std::wstring lastLinkFreeFolder;
};
