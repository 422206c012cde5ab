#pragma once
// Where an extraction's time goes beyond the floor: the reader's passes
// over the archive, and what each file-system call of the per-file work
// costs, each timed on its own.

#include <string>

struct ReaderBreakdown {
  double countSeconds = 0;           // Open, CountEntries, Close
  double infoWalkSeconds = 0;        // Open, GetEntryInfo of every index, Close
  double countAndWalkSeconds = 0;    // Open, CountEntries, then the GetEntryInfo walk, Close
  double extractSeconds = 0;         // Open, GetEntryInfo and ExtractEntry of every entry, Close
  int files = 0;                     // files extracted; the calls below ran once on each
  double attributesSeconds = 0;      // SetFileAttributesA by path to FILE_ATTRIBUTE_NORMAL
  double existingParentSeconds = 0;  // CreateDirectoryA on the file's parent, which exists
  double openCloseSeconds = 0;       // CreateFileA (GENERIC_WRITE, OPEN_EXISTING) and CloseHandle
  double fileTypeSeconds = 0;        // GetFileType on that handle
  double fileTimeSeconds = 0;        // SetFileTime on that handle
  double basicInfoSeconds = 0;  // SetFileInformationByHandle, FileBasicInfo: times and attributes
  bool ok = false;
};

// Extracts into target (which must not exist yet) and leaves it there.
ReaderBreakdown MeasureReader(const std::string& archivePath, const std::string& target);
