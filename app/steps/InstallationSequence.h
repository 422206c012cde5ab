#pragma once
// The one installation sequence, which the window's install button and an
// unattended run (/S) both run: a table of steps, each given the
// installation's places (InstallationPlaces.h), worked out once where the
// directory is read. A road supplies what differs (InstallationSteps): the
// window unpacks through the ZIP component and its progress bar, /S through
// the extractor itself; the window shows its progress page and refuses the
// session's end from there on. Both write the same log lines in the same
// order (InstallerLog.h); the window maps the outcome to pages and boxes,
// /S to exit codes (UnattendedInstall.h).

#include <cstdint>
#include <functional>

#include "app/steps/InstallationPlaces.h"
#include "app/steps/StepHold.h"
#include "text/ByteBlock.h"
#include "win/UniqueHandle.h"

struct ExtractionRecord;
class RunLog;

// What a road does at each step. A step left empty is not run: a table that
// names only the steps it looks at (a test's) takes no lock, shows nothing
// and starts no journal.
struct InstallationSteps {
  // Once the directory has its places: the window shows that normal form in
  // its path box.
  std::function<void(const InstallationPlaces&)> placesMade;
  // Takes the installation lock (installation/InstallationLock.h): a holder
  // of it, which the run keeps to its end; none when another installation
  // or uninstallation holds it.
  std::function<StepHolder()> takeLock;
  // Whether the product's program that an installation there would replace
  // is running now (installation/RunningProgram.h).
  std::function<bool(const InstallationPlaces&)> productIsRunning;
  // Once nothing stops the run before it writes: the window shows its
  // progress page, and refuses the session's end while the holder answered
  // lives (a logoff would stop the process half-way, with nothing undone).
  std::function<StepHolder()> beginWriting;
  // The archive copy's path in the temporary directory.
  std::function<AnsiText()> temporaryArchivePath;
  // Writes the archive copy to path and holds it (WriteHeldArchiveCopy); no
  // handle when it was not written or is not the one written.
  std::function<UniqueHandle(const AnsiText& path)> writeArchiveCopy;
  // Starts the installation's journal into record (InstallationJournal.h);
  // false when none could be started: nothing is then unpacked.
  std::function<bool(const InstallationPlaces&, ExtractionRecord&)> startJournal;
  // Unpacks the archive file under places.directory, recording what it
  // does there in record; ExtractArchive's answer (1 a completed walk, 0 or
  // -1 a failure).
  std::function<std::int32_t(const AnsiText& archivePath, const InstallationPlaces&,
                             ExtractionRecord&)>
      extractArchive;
  // Keeps the unpacked installation or undoes it (InstallationSettlement.h);
  // true when kept.
  std::function<bool(std::int32_t extractionAnswer, const InstallationPlaces&, ExtractionRecord&)>
      settleInstallation;
  // Writes the desktop shortcut to places.executable; false unless it was
  // written (the window does not look at the answer, /S only logs it).
  std::function<bool(const InstallationPlaces&)> createShortcut;
};

// Where the sequence stopped.
enum class InstallationEnd {
  kInstalled,          // kept: the shortcut step is next
  kNoDirectory,        // the empty text: nothing done
  kDirectoryRefused,   // no normal form (a component Windows would trim): nothing done
  kAnotherRuns,        // the lock is another run's: nothing done
  kProductRuns,        // Norvane runs from there: nothing written
  kArchiveCopyFailed,  // the copy was not written, or is not the one written
  kUnpackingFailed,    // the unpacking or the registration failed: undone
};

struct InstallationOutcome {
  InstallationEnd end = InstallationEnd::kNoDirectory;
  // With kUnpackingFailed, the Windows error the record notes as the cause
  // (FailureExitCode.h); 0 otherwise.
  std::uint32_t failureError = 0;
  // The installation's places; empty before the directory had them.
  InstallationPlaces places;
};

// Runs the steps in this order, each failure ending the run at once with
// nothing after it done: the directory refused when typed is empty
// ("directory: none given") or has no normal form; the places made; the
// lock; "directory:" and "product folder:"; the running check; the
// writing begun; the archive copy, held to the end of the run; the journal;
// the unpacking; the settlement. Each step and its outcome go into `log`.
// The lock, the copy and the writing's holder are let go before this
// returns, so before any box shows.
InstallationOutcome RunInstallation(const AnsiText& typed, const InstallationSteps& steps,
                                    RunLog& log);

// The last step, once an installation is kept: the shortcut, and its line
// ("shortcut: ... written" or "... not written"). Its answer.
bool RunShortcutStep(const InstallationPlaces& places, const InstallationSteps& steps, RunLog& log);
