#include "app/InstallationOutcome.h"

#include <windows.h>

#include "app/InstallationRegistration.h"
#include "archive/ArchiveExtractor.h"
#include "archive/ExtractionRecord.h"

// The outcome of the cleanups is not looked at: what they could not delete
// or rename back is held by another program. A moved-aside original left so
// keeps its fixed name, which the next installation into that place takes
// as the file's original (ExtractionRecorder.h).
bool SettleInstallation(std::int32_t extractionAnswer, const AnsiText& directory,
                        ExtractionRecord& record) {
  bool kept = extractionAnswer == kExtractionCompleted;
  if (kept && !RegisterInstallation(directory, record)) {
    record.failureError = GetLastError();
    kept = false;
  }
  if (!kept) {
    UndoExtraction(record);
    return false;
  }
  CommitExtraction(record);
  return true;
}
