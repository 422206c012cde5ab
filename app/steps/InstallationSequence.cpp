#include "app/steps/InstallationSequence.h"

#include <optional>

#include "app/steps/InstallerLog.h"
#include "extraction/ExtractionRecord.h"

namespace {

// One installation as it goes through the steps.
struct InstallationRun {
  const AnsiText& typed;
  const InstallationSteps& steps;
  RunLog& log;
  InstallationOutcome outcome;
  StepHolder lock;
  StepHolder writing;
  AnsiText archivePath;
  UniqueHandle copy;
  ExtractionRecord record;
  bool journalStarted = true;
  std::int32_t answer = 0;
};

// A step: the end it stops the run at, or none to go on.
using Step = std::optional<InstallationEnd> (*)(InstallationRun&);

std::optional<InstallationEnd> RefuseDirectory(InstallationRun& run) {
  if (run.typed.empty()) {
    run.log.Line("directory: none given");
    return InstallationEnd::kNoDirectory;
  }
  if (!PlacesOfTypedDirectory(run.typed, run.outcome.places)) {
    run.log.Line("directory: " + Utf8OfGbk(run.typed) +
                 ": refused: a part ends in a space or a dot, or it has no full GBK path");
    return InstallationEnd::kDirectoryRefused;
  }
  if (run.steps.placesMade)
    run.steps.placesMade(run.outcome.places);
  return std::nullopt;
}

std::optional<InstallationEnd> TakeLock(InstallationRun& run) {
  if (!run.steps.takeLock)
    return std::nullopt;
  run.lock = run.steps.takeLock();
  if (run.lock != nullptr)
    return std::nullopt;
  LogLockHeldElsewhere(run.log);
  return InstallationEnd::kAnotherRuns;
}

std::optional<InstallationEnd> CheckProductRunning(InstallationRun& run) {
  LogDirectory(run.log, run.outcome.places);
  if (!run.steps.productIsRunning(run.outcome.places))
    return std::nullopt;
  LogProductRunning(run.log, run.outcome.places);
  return InstallationEnd::kProductRuns;
}

std::optional<InstallationEnd> WriteArchiveCopy(InstallationRun& run) {
  if (run.steps.beginWriting)
    run.writing = run.steps.beginWriting();
  run.archivePath = run.steps.temporaryArchivePath();
  run.copy = run.steps.writeArchiveCopy(run.archivePath);
  LogArchiveCopy(run.log, run.archivePath, run.copy.Valid());
  if (!run.copy)
    return InstallationEnd::kArchiveCopyFailed;
  return std::nullopt;
}

std::optional<InstallationEnd> StartJournal(InstallationRun& run) {
  if (run.steps.startJournal)
    run.journalStarted = run.steps.startJournal(run.outcome.places, run.record);
  return std::nullopt;
}

// Without a journal nothing is unpacked: the answer stays 0.
std::optional<InstallationEnd> Unpack(InstallationRun& run) {
  if (run.journalStarted)
    run.answer = run.steps.extractArchive(run.archivePath, run.outcome.places, run.record);
  LogUnpacking(run.log, run.answer, run.record);
  return std::nullopt;
}

std::optional<InstallationEnd> Settle(InstallationRun& run) {
  const bool kept = run.steps.settleInstallation(run.answer, run.outcome.places, run.record);
  LogSettlement(run.log, run.answer, kept, run.outcome.places, run.record);
  if (kept)
    return InstallationEnd::kInstalled;
  run.outcome.failureError = run.record.failureError;
  return InstallationEnd::kUnpackingFailed;
}

constexpr Step kSteps[] = {
    &RefuseDirectory, &TakeLock, &CheckProductRunning, &WriteArchiveCopy, &StartJournal,
    &Unpack,          &Settle};

}  // namespace

InstallationOutcome RunInstallation(const AnsiText& typed, const InstallationSteps& steps,
                                    RunLog& log) {
  InstallationRun run{.typed = typed, .steps = steps, .log = log};
  for (const Step step : kSteps) {
    if (const std::optional<InstallationEnd> end = step(run)) {
      run.outcome.end = *end;
      break;
    }
  }
  return std::move(run.outcome);
}

bool RunShortcutStep(const InstallationPlaces& places, const InstallationSteps& steps,
                     RunLog& log) {
  const bool written = steps.createShortcut(places);
  LogShortcut(log, places, written);
  return written;
}
