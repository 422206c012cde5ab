/*
 * Reads the record in the product folder, turns it into a removal plan and passes each leftover
 * with a moved-aside name to RemoveLeftover. Files given back from the trees collect in one list,
 * logged after the loop. An empty folder name or an unreadable record fails before anything is
 * touched.
 */
#include "uninstaller/LeftoverFinishing.h"

#include <optional>

#include "installation/ExitCodes.h"
#include "installation/ProductFiles.h"
#include "installation/RecordFile.h"
#include "text/MovedAsideName.h"
#include "text/PathText.h"
#include "text/TextConversion.h"
#include "uninstaller/RecordedRemoval.h"
#include "uninstaller/RemovalPlan.h"
#include "uninstaller/UninstallerLog.h"

std::int32_t FinishLeftovers(const AnsiText& productFolder, RunLog& log) {
  if (productFolder.empty())
    return kUninstallFailed;
  const std::optional<InstallationRecord> record = ReadRecordFile(RecordPath(productFolder));
  if (!record)
    return kUninstallFailed;
  // The plan keeps the leftovers that lie inside this folder and are plain
  // paths; the record is read as lying here.
  const RemovalPlan plan = PlanRemoval(*record, productFolder, RecordPlace::kHere);
  const std::wstring wideFolder = GbkToWideString(productFolder);
  const LinkFreeFolder folder(wideFolder);
  const PlannedFiles productFiles(plan, wideFolder);
  bool allGone = true;
  std::vector<GivenBack> givenBack;
  for (const AnsiText& leftover : plan.leftovers) {
    const std::vector<AnsiText> segments = SplitPathSegments(leftover);
    // A leftover skipped here doesn't count against the result.
    if (segments.empty() || !IsMovedAsideName(std::string_view(segments.back())))
      continue;
    // The call stands left of && so that it still runs after an earlier leftover has stayed.
    allGone = RemoveLeftover(folder, leftover, productFiles, givenBack) == TreeRemoval::kGone &&
              allGone;
  }
  LogGivenBack(log, wideFolder, givenBack);
  return allGone ? kUninstallDone : kUninstallFailed;
}
