#pragma once
// Where an extraction's time goes beyond the floor: the reader's passes
// over the archive and the per-file work, each timed on its own with the
// reader's public operations.

#include <string>

struct ReaderBreakdown {
  double countSeconds = 0;       // Open, CountEntries, Close
  double infoWalkSeconds = 0;    // Open, GetEntryInfo of every index, Close
  double extractSeconds = 0;     // Open, GetEntryInfo and ExtractEntry of every entry, Close
  double attributesSeconds = 0;  // SetFileAttributesA to normal on every file extracted
  bool ok = false;
};

// Extracts into target (which must not exist yet) and leaves it there.
ReaderBreakdown MeasureReader(const std::string& archivePath, const std::string& target);
