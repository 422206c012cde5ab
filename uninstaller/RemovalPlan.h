#pragma once
// What a record names for the installation where it now stands, sorted by
// how the uninstaller treats it. A record is only believed within its own
// installation: a file must lie inside the product folder the uninstaller
// runs from (and be neither the uninstaller nor the record, which the
// uninstaller removes last), a folder must lie inside it or, while the
// record was written for this very folder, be one of the recorded product
// folder's parents (an installation creates the directory it was given and
// that directory's missing parents). Paths with a "." or ".." component or
// a forward slash are not plain and never acted on. An entry not acted on
// is left, never counted as removed, except the parents of the place a
// folder was moved or renamed away from: those are not this installation's
// where it stands.

#include <vector>

#include "installation/InstallationRecord.h"
#include "installation/RecordPlace.h"

struct RemovalPlan {
  std::vector<RecordedFile> files;  // inside the product folder, in the record's order
  std::vector<AnsiText> leftovers;  // the record's leftovers inside the product folder
  std::vector<AnsiText> inside;     // recorded folders inside the product folder, deepest first
  bool productFolderRecorded;       // the installation created the product folder itself
  std::vector<AnsiText> parents;    // recorded parents of the product folder, deepest first
  std::vector<AnsiText> skipped;    // recorded, but outside the installation or not plain
};

// productFolder ends with its backslash; place is JudgeRecordPlace's answer
// (kElsewhere plans nothing, everything skipped).
RemovalPlan PlanRemoval(const InstallationRecord& record, const AnsiText& productFolder,
                        RecordPlace place);
