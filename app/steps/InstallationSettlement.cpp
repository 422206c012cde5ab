#include "app/steps/InstallationSettlement.h"

#include <windows.h>

#include "app/steps/InstallationRegistration.h"
#include "app/steps/InstallationPlaces.h"
#include "app/steps/LeftoverFinisherStart.h"
#include "app/steps/PausePoints.h"
#include "extraction/ArchiveExtractor.h"
#include "extraction/ExtractionRecord.h"
#include "installation/RecordFile.h"

// What the cleanups could not delete or rename back is held by another
// program. An undo that was not whole keeps its journal, from which the
// next installation into that place takes over what is still pending; a
// kept installation writes the moved-aside originals it could not delete
// into its record as leftovers, and only then lets its journal go.
bool SettleInstallation(std::int32_t extractionAnswer, const InstallationPlaces& places,
                        ExtractionRecord& record) {
  bool kept = extractionAnswer == kExtractionCompleted;
  if (kept && !RegisterInstallation(places, record)) {
    record.failureError = GetLastError();
    kept = false;
  }
  if (!kept) {
    record.undoNotWhole = !UndoExtraction(record, UndoPausePoints());
    if (!record.undoNotWhole && record.journal != nullptr)
      record.journal->Ended();
    return false;
  }
  const std::vector<AnsiText> left = CommitExtraction(record);
  const bool written = left == record.leftovers || RewriteRecordLeftovers(places.wideRecord, left);
  if (written && record.journal != nullptr)
    record.journal->Ended();
  // The folders moved aside whole are deleted after the run, by the
  // uninstaller just written; only once the record names them, so that
  // whatever it does not finish stays a leftover there.
  if (written && !record.replacedFolders.empty())
    StartLeftoverFinisher(places);
  return true;
}

bool SettleInstallation(std::int32_t extractionAnswer, const AnsiText& directory,
                        ExtractionRecord& record) {
  return SettleInstallation(extractionAnswer, PlacesOfDirectory(directory), record);
}
