#pragma once
// Whether a record read from a product folder belongs to it, judged by the
// file system and not by the text of the paths: the recorded product folder
// and the folder the record is read from are compared as file-system objects
// (win/FileIdentity.h), so another drive letter mapped to the folder, its
// short 8.3 name or the "\\?\" form are the same folder, and a folder renamed
// or moved within its volume is still known by its recorded identity.

#include <optional>
#include <string>

#include "installation/InstallationRecord.h"

enum class RecordPlace {
  kHere,       // the recorded product folder names this folder now
  kMovedHere,  // it does not, but this folder has the recorded identity: moved or renamed whole
  kElsewhere,  // neither: the record cannot be matched to this folder
};

// productFolder ends with its backslash.
RecordPlace JudgeRecordPlace(const InstallationRecord& record, const AnsiText& productFolder);

// productFolder (ending with its backslash) as the place of a record written
// now: its path and its identity (none when it cannot be opened).
RecordedPlace RecordedPlaceOf(const AnsiText& productFolder);

// The same, for the caller that holds the folder in UTF-16 already
// (wideProductFolder, the same folder as productFolder; empty: no identity).
RecordedPlace RecordedPlaceOf(const AnsiText& productFolder, const std::wstring& wideProductFolder);
