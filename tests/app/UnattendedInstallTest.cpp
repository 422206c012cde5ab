// The order of an unattended installation's steps, and where each failure
// stops it, with steps that record their calls.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "app/unattended/FailureExitCode.h"
#include "app/unattended/UnattendedInstall.h"
#include "extraction/ExtractionRecord.h"
#include "installation/RunLog.h"
#include "tests/support/FileTree.h"
#include "text/TextConversion.h"

namespace {

struct Outcomes {
  bool written = true;
  std::int32_t extraction = 1;
  bool shortcut = true;
  bool running = false;            // the product runs from the directory
  std::uint32_t failureError = 0;  // what the extraction notes in the record
  bool registered = true;          // the registration after a completed walk
  bool journalFailed = false;      // no journal could be started: nothing extracted
  bool undoWhole = true;           // the undo of a failed run did every step
};

Outcomes outcomes;
std::string calls;

bool FakeRunning(const InstallationPlaces& places) {
  const AnsiText& directory = places.directory;
  calls += "running " + directory + ";";
  return outcomes.running;
}

AnsiText FakeArchivePath() {
  calls += "path;";
  return "T:\\Norvane.zip";
}

// The handle the fake write hands out (an event stands in for the copy), to
// see whether the run still holds it while it unpacks.
HANDLE heldCopy = nullptr;

UniqueHandle FakeWrite(const AnsiText& path) {
  calls += "write " + path + ";";
  if (!outcomes.written) {
    SetLastError(ERROR_DISK_FULL);
    return UniqueHandle();
  }
  heldCopy = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  return UniqueHandle(heldCopy);
}

bool StillOpen(HANDLE handle) {
  DWORD flags = 0;
  return GetHandleInformation(handle, &flags) != FALSE;
}

std::int32_t FakeExtract(const AnsiText& archivePath, const InstallationPlaces& places,
                         ExtractionRecord& record) {
  const AnsiText& directory = places.directory;
  calls +=
      "extract " + archivePath + " " + directory + (StillOpen(heldCopy) ? "" : " unheld") + ";";
  record.journalFailed = outcomes.journalFailed;
  if (outcomes.journalFailed)
    return 0;
  record.createdFiles.push_back(directory + "\\x");
  record.failureError = outcomes.failureError;
  return outcomes.extraction;
}

// Gets the directory and the record the extraction filled; keeps only a
// completed walk, as the installer's own ending decides.
bool FakeSettle(std::int32_t answer, const InstallationPlaces& places, ExtractionRecord& record) {
  const AnsiText& directory = places.directory;
  calls += "settle " + std::to_string(answer) + " in " + directory + ":";
  for (const AnsiText& file : record.createdFiles)
    calls += " " + file;
  calls += ";";
  if (answer == 1 && !outcomes.registered) {
    record.failureError = ERROR_DISK_FULL;
    record.undoNotWhole = !outcomes.undoWhole;
    return false;
  }
  record.undoNotWhole = answer != 1 && !outcomes.undoWhole;
  return answer == 1;
}

bool FakeShortcut(const InstallationPlaces& places) {
  const AnsiText& directory = places.directory;
  calls += "shortcut " + directory + ";";
  return outcomes.shortcut;
}

const InstallationSteps kFakeSteps = {
    .productIsRunning = &FakeRunning,
    .temporaryArchivePath = &FakeArchivePath,
    .writeArchiveCopy = &FakeWrite,
    .extractArchive = &FakeExtract,
    .settleInstallation = &FakeSettle,
    .createShortcut = &FakeShortcut,
};

struct UnattendedCase {
  const char* directory;
  Outcomes outcomes;
  std::int32_t exitCode;
  const char* calls;
};

const char kAllSteps[] =
    "running D:\\n;path;write T:\\Norvane.zip;extract T:\\Norvane.zip D:\\n;settle 1 in D:\\n: "
    "D:\\n\\x;shortcut D:\\n;";
const char kUndoneSteps[] =
    "running D:\\n;path;write T:\\Norvane.zip;extract T:\\Norvane.zip D:\\n;settle 0 in D:\\n: "
    "D:\\n\\x;";

const UnattendedCase kCases[] = {
    {"D:\\n", {}, kSetupInstalled, kAllSteps},
    // Every step gets the directory's one normal form.
    {"D:/n/", {}, kSetupInstalled, kAllSteps},
    {"D:\\\\n\\\\", {}, kSetupInstalled, kAllSteps},
    {"D:\\a\\.\\..\\n", {}, kSetupInstalled, kAllSteps},
    // Refused before anything is done: the empty text, and a component that
    // Windows would trim.
    {"", {}, kSetupBadCommandLine, ""},
    {" ", {}, kSetupBadCommandLine, ""},
    {"D:\\n ", {}, kSetupBadCommandLine, ""},
    {"D:\\n.\\x", {}, kSetupBadCommandLine, ""},
    // The product runs from there: nothing is written.
    {"D:\\n", {.running = true}, kSetupProductRunning, "running D:\\n;"},
    {"D:\\n",
     {.written = false},
     kSetupArchiveCopyFailed,
     "running D:\\n;path;write T:\\Norvane.zip;"},
    // A failed walk: the code of the cause its record names.
    {"D:\\n", {.extraction = 0}, kSetupFailed, kUndoneSteps},
    {"D:\\n", {.extraction = 0, .failureError = ERROR_DISK_FULL}, kSetupDiskFull, kUndoneSteps},
    {"D:\\n",
     {.extraction = 0, .failureError = ERROR_ACCESS_DENIED},
     kSetupAccessDenied,
     kUndoneSteps},
    {"D:\\n",
     {.extraction = 0, .failureError = ERROR_SHARING_VIOLATION},
     kSetupFileInUse,
     kUndoneSteps},
    {"D:\\n",
     {true, -1, true},
     kSetupFailed,
     "running D:\\n;path;write T:\\Norvane.zip;extract T:\\Norvane.zip D:\\n;settle -1 in D:\\n: "
     "D:\\n\\x;"},
    {"D:\\n",
     {true, 2, true},
     kSetupFailed,
     "running D:\\n;path;write T:\\Norvane.zip;extract T:\\Norvane.zip D:\\n;settle 2 in D:\\n: "
     "D:\\n\\x;"},
    // No shortcut: the installation is kept, a success (the log says so).
    {"D:\\n", {.shortcut = false}, kSetupInstalled, kAllSteps},
};

TEST(UnattendedInstall, StepsAndStops) {
  for (const UnattendedCase& c : kCases) {
    outcomes = c.outcomes;
    calls.clear();
    RunLog noLog;
    EXPECT_EQ(RunUnattendedInstall(c.directory, kFakeSteps, noLog), c.exitCode) << c.calls;
    EXPECT_EQ(calls, c.calls);
    if (c.outcomes.written && !c.outcomes.running && *c.directory != '\0') {
      EXPECT_FALSE(StillOpen(heldCopy)) << "the copy is still held after the run";
    }
  }
}

// The Windows errors of a failed installation that name a cause a tool can
// act on, and some that do not.
TEST(UnattendedInstall, FailureErrorsMapToTheirCauses) {
  const struct {
    std::uint32_t error;
    std::int32_t exitCode;
  } cases[] = {
      {ERROR_DISK_FULL, kSetupDiskFull},
      {ERROR_HANDLE_DISK_FULL, kSetupDiskFull},
      {ERROR_ACCESS_DENIED, kSetupAccessDenied},
      {ERROR_WRITE_PROTECT, kSetupAccessDenied},
      {ERROR_SHARING_VIOLATION, kSetupFileInUse},
      {ERROR_LOCK_VIOLATION, kSetupFileInUse},
      {ERROR_INVALID_NAME, kSetupBadCommandLine},
      {ERROR_BAD_PATHNAME, kSetupBadCommandLine},
      {ERROR_INVALID_DRIVE, kSetupBadCommandLine},
      {0, kSetupFailed},
      {ERROR_CRC, kSetupFailed},
      {ERROR_NO_UNICODE_TRANSLATION, kSetupFailed},
      {ERROR_FILE_NOT_FOUND, kSetupFailed},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ExitCodeForFailure(c.error), c.exitCode) << c.error;
}

// What each run writes into its log: a line per step that ran, with the
// counts of the record and the failure, and nothing of the steps after a
// stop (the exit code is the caller's line).
TEST(UnattendedInstall, LogsEachStepThatRan) {
  const struct {
    Outcomes outcomes;
    std::vector<std::string> lines;
  } cases[] = {
      {{},
       {"directory: D:\\n", "product folder: D:\\n\\Norvane\\",
        "archive copy: T:\\Norvane.zip: written and checked", "unpacking: completed",
        "files created: 1, replaced: 0; folders created: 0",
        "registration: Uninstall.exe, Uninstall.dat and the Apps entry written",
        "installation: kept, the replaced files' originals deleted",
        "...\\Norvane.lnk to D:\\n\\Norvane\\Norvane.exe: written"}},
      {{.shortcut = false},
       {"directory: D:\\n", "product folder: D:\\n\\Norvane\\",
        "archive copy: T:\\Norvane.zip: written and checked", "unpacking: completed",
        "files created: 1, replaced: 0; folders created: 0",
        "registration: Uninstall.exe, Uninstall.dat and the Apps entry written",
        "installation: kept, the replaced files' originals deleted",
        "...\\Norvane.lnk to D:\\n\\Norvane\\Norvane.exe: not written; the installation is "
        "kept and complete without it"}},
      {{false, 1, true},
       {"directory: D:\\n", "product folder: D:\\n\\Norvane\\",
        "archive copy: T:\\Norvane.zip: not written, or not the one written: Windows error 112"}},
      {{true, 0, true},
       {"directory: D:\\n", "product folder: D:\\n\\Norvane\\",
        "archive copy: T:\\Norvane.zip: written and checked", "unpacking: failed (answer 0)",
        "files created: 1, replaced: 0; folders created: 0",
        "undo: the created files and folders removed, the replaced files put back"}},
      {{.registered = false},
       {"directory: D:\\n", "product folder: D:\\n\\Norvane\\",
        "archive copy: T:\\Norvane.zip: written and checked", "unpacking: completed",
        "files created: 1, replaced: 0; folders created: 0",
        "registration: failed in D:\\n\\Norvane\\ (Uninstall.exe, Uninstall.dat or the Apps "
        "entry): Windows error 112",
        "undo: the created files and folders removed, the replaced files put back"}},
      {{.extraction = 0, .journalFailed = true},
       {"directory: D:\\n", "product folder: D:\\n\\Norvane\\",
        "archive copy: T:\\Norvane.zip: written and checked",
        "unpacking: not started, the journal could not be started",
        "undo: nothing to undo, nothing was unpacked"}},
      {{.extraction = 0, .undoWhole = false},
       {"directory: D:\\n", "product folder: D:\\n\\Norvane\\",
        "archive copy: T:\\Norvane.zip: written and checked", "unpacking: failed (answer 0)",
        "files created: 1, replaced: 0; folders created: 0",
        "undo: not whole: what could not be removed or put back stays"}},
  };
  const ScratchDirectory scratch("unattended_log_scratch");
  ASSERT_TRUE(PathExists(scratch.Path()));
  for (const auto& c : cases) {
    outcomes = c.outcomes;
    {
      RunLog log;
      ASSERT_TRUE(log.Create(GbkToWideString(scratch / "run.log")));
      RunUnattendedInstall("D:\\n", kFakeSteps, log);
    }
    const ByteBlock bytes = ReadWholeFile(scratch / "run.log");
    std::vector<std::string> lines;
    std::string text(bytes.begin(), bytes.end());
    for (std::size_t end; (end = text.find("\r\n")) != std::string::npos; text.erase(0, end + 2))
      lines.push_back(text.substr(0, end));
    EXPECT_EQ(text, "");
    ASSERT_EQ(lines.size(), c.lines.size()) << testing::PrintToString(lines);
    for (std::size_t i = 0; i < lines.size(); ++i) {
      // A Windows error's line goes on with the system's message; a line
      // given as "...end" starts with a path of the machine's (the desktop).
      const std::string& wanted = c.lines[i];
      if (wanted.starts_with("..."))
        EXPECT_TRUE(lines[i].ends_with(wanted.substr(3))) << lines[i];
      else
        EXPECT_EQ(lines[i].substr(0, wanted.size()), wanted);
    }
  }
}

}  // namespace
