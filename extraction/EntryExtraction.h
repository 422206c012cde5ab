#pragma once
// One entry of an open archive written to its target on the calling
// thread: the entry's data from the reader (EntryData.h), the folder or the
// file created here (DirectoryPath.h) and the file ended (EntryFile.h).

#include <cstdint>
#include <string>

#include "archive/ZipReader.h"
#include "extraction/EntryFile.h"
#include "extraction/TargetPath.h"
#include "text/ByteBlock.h"

class RecordKeeper;

// The attributes a file written whole keeps: finishedAttributes when given,
// else the entry's own. FILE_ATTRIBUTE_NORMAL stands only alone.
std::uint32_t FinalAttributes(std::uint32_t entryAttributes, std::uint32_t finishedAttributes);

// What a file entry's file gets once written whole, with those attributes.
EntryFileEnd EndOf(const ArchiveEntryInfo& info, std::uint32_t attributes);

// True when the last character of path is a separator. In UTF-16 a GBK
// character such as "\x81\x5C" (乗, U+4E57), which ends in the byte 0x5C,
// is no separator: it names a file.
bool EndsInSeparator(const std::wstring& path);

// Writes entry `index` of reader to targetPath, creating missing
// directories. A target ending in a backslash or "/" (as a character), or
// a directory entry, becomes a directory and answers true whether or not
// it could be made. A file is created writable and gets the entry's
// attributes and times once its data is written whole, so that one cut off
// half-way is never left read-only. It fails for a target of 260 bytes or
// more (nothing is created), an encrypted entry, and data that is not
// whole and intact: a read or write error, fewer bytes than the declared
// size, a CRC-32 mismatch. A file that fails after it was created is
// deleted again. hook is called on this thread after every chunk written.
//
// With finishedAttributes (nonzero), a file written whole is left with
// those attributes instead, given through its handle together with the
// times (or by path when the handle refuses them), and a directory made
// here gets them by path: the walk's FILE_ATTRIBUTE_NORMAL.
bool ExtractEntry(ZipReader& reader, std::int32_t index, const AnsiText& targetPath,
                  std::uint32_t finishedAttributes = 0, const ChunkHook& hook = {});
// The same for a target made already, as the walk has it from
// MakeTargetPath (its absolute form may be empty: resolved where needed).
// With a recorder, the folders and the file it creates are recorded and an
// existing file is moved aside before it is written over (RecordKeeper.h).
bool ExtractEntry(ZipReader& reader, std::int32_t index, const EntryTarget& target,
                  std::uint32_t finishedAttributes = 0, RecordKeeper* recorder = nullptr,
                  const ChunkHook& hook = {});
