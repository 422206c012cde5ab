#pragma once
// The record of what installations put into one product folder: the folders
// they created and the files they created or replaced, as absolute GBK
// paths. The uninstaller removes exactly these files and, once empty, these
// folders. The file form is RecordFile.h's.

#include <cstdint>
#include <optional>
#include <vector>

#include "installation/InstallationScope.h"
#include "text/ByteBlock.h"
#include "win/FileIdentity.h"

// What a file was when the installation left it, so that a reinstallation
// can tell it untouched since (archive/AlreadyRight.h).
struct FileStamp {
  std::uint64_t lastWriteTime;  // FILETIME as one number, as the file's folder listed it
  std::uint32_t crc32;          // the CRC-32 of the archive entry it was written from
  bool operator==(const FileStamp&) const = default;
};

struct RecordedFile {
  AnsiText path;       // absolute GBK path
  std::uint64_t size;  // bytes, as written by the installation
  // None in a record of an earlier form, for a file taken over from a
  // killed run, and when the file could not be listed.
  std::optional<FileStamp> stamp = std::nullopt;
  bool operator==(const RecordedFile&) const = default;
};

// Where a record was written: the product folder of the installation, as
// it was spelled then, and that folder as a file-system object. A folder
// renamed or moved within its volume keeps its identity, so the record still
// knows it (RecordPlace.h).
struct RecordedPlace {
  AnsiText productFolder;                // absolute, without a final backslash
  std::optional<FileIdentity> identity;  // none when only the paths tell (a first-form record)
  bool operator==(const RecordedPlace&) const = default;
};

struct InstallationRecord {
  std::vector<AnsiText> folders;       // created folders, absolute, without a final backslash
  std::vector<RecordedFile> files;     // created or replaced files
  std::optional<RecordedPlace> place;  // none when unknown
  // Moved-aside originals an installation kept but could not delete (a
  // program still ran from one): no file of the product and no original any
  // more, deleted by the next installation and by the uninstaller.
  std::vector<AnsiText> leftovers = {};
  // For whom the installation was made: the uninstaller removes that
  // scope's Apps entry and shortcut.
  InstallationScope scope = InstallationScope::kUser;
  bool operator==(const InstallationRecord&) const = default;
};

// The union of an earlier installation's record and a later one's: every
// path of either once (paths compared as the file system does, SamePath),
// the earlier order first; a file in both keeps the later size and stamp; the later
// place. An earlier record written for another product folder (the folder
// was moved or renamed since, and the paths inside it read as here,
// RecordFile.h) gives no folder outside its own product folder: those were
// the parents at the old place. The leftovers are the later record's: an
// installation takes up the earlier ones and keeps those it could not
// delete. The scope is the later record's.
InstallationRecord MergeRecords(const InstallationRecord& earlier, const InstallationRecord& later);

// The recorded files' sizes and extraBytes together, in KiB rounded up, for
// the Apps list's EstimatedSize; 0xFFFFFFFF at most.
std::uint32_t EstimatedSizeKiB(const InstallationRecord& record, std::uint64_t extraBytes);
