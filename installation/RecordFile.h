#pragma once
// The record file "Uninstall.dat" beside the uninstaller: the one place its
// form is defined. GBK text (code page 936), one entry per line, each line
// ending in CR LF:
//
//   NorvaneRecord 3            the first line, always
//   P <serial> <high> <low> <folder>
//                              the second line: the product folder the
//                              record was written for, and its identity
//                              (win/FileIdentity.h), three numbers of eight
//                              upper-case hexadecimal digits
//   S machine                  the installation is every user's
//                              (InstallationScope.h); written after the P
//                              line, and only then: a record without it is
//                              the current user's
//   D <path>                   a folder an installation created
//   F <size> <path>            a file it created, replaced or kept, and its
//                              size in bytes (decimal)
//   T <time> <crc>             right after an F line, when known: the file's
//                              last-write time as its folder listed it once
//                              written (a FILETIME, sixteen upper-case
//                              hexadecimal digits) and the CRC-32 of the
//                              archive entry it holds (eight), what a
//                              reinstallation tells an untouched file by
//   X <path>                   a moved-aside original it could not delete
//                              (InstallationRecord::leftovers)
//
// Paths are absolute and run to the end of their line: a Windows name holds
// no control character, so neither CR nor LF can be part of one. Folders are
// listed in the order they were created (parents first), files in the order
// they were written, then the leftovers. A line of any other form makes the
// whole file unreadable for ReadRecordFile: nothing is removed on the
// strength of a damaged record.
//
// The earlier forms are still read: "NorvaneRecord 2" is this one without T
// lines (its files are written again by a reinstallation, never kept);
// "NorvaneRecord 1" has no P line and no X lines either, its product folder
// taken from the path of its Norvane.exe. An installer of the second form
// refuses this one as it refuses any form it does not know, and salvages
// its lines of the forms it knows (every line but the T lines).

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "installation/InstallationRecord.h"

// This form when the record's place has an identity, the first form
// (without stamps) otherwise.
AnsiText FormatRecord(const InstallationRecord& record);
// None when the text is not a record of either form. The paths as they stand
// in the text; the place as the P line gives it (none in the first form).
std::optional<InstallationRecord> ParseRecord(std::string_view text);

// None when the file does not exist, cannot be read or is damaged. The
// file's path crosses to UTF-16 exactly (GbkToWideExact): a path that is not
// whole GBK names no file.
//
// The paths inside the recorded product folder (and that folder itself) are
// given as they stand in the folder the file is read from: a product folder
// renamed or moved as a whole reads as where it is now. The place stays as
// recorded (for a first-form record, as its Norvane.exe implies, without an
// identity); whether the record belongs here is RecordPlace.h's to judge.
std::optional<InstallationRecord> ReadRecordFile(const AnsiText& path);

// What can still be read of a record file that ReadRecordFile refuses, for
// an installation that merges it into its own record rather than forget
// the folders it names: every whole line of the form above (a T line only
// right after its F line), whatever its first line; a last line without its CR LF (a cut file) is
// not taken. The empty record when the file does not exist or cannot be read.
InstallationRecord SalvageRecordFile(const AnsiText& path);

// Writes the record to path through the wide file functions, whole or not
// at all: into "<path>.new" first, flushed to the disk (FlushFileBuffers),
// then renamed over path. False (and nothing at path changed, no
// "<path>.new" left) when a step fails.
bool WriteRecordFile(const AnsiText& path, const InstallationRecord& record);

// Rewrites the record file at path (UTF-16) with these leftovers in place
// of its own, whole or not at all, as WriteRecordFile writes. False when it
// could not be read or written.
bool RewriteRecordLeftovers(const std::wstring& path, const std::vector<AnsiText>& leftovers);
