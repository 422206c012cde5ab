// The order of an unattended installation's steps, and where each failure
// stops it, with steps that record their calls.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "app/UnattendedInstall.h"
#include "archive/ExtractionRecord.h"

namespace {

struct Outcomes {
  bool written = true;
  std::int32_t extraction = 1;
  bool shortcut = true;
};

Outcomes outcomes;
std::string calls;

AnsiText FakeArchivePath() {
  calls += "path;";
  return "T:\\Norvane.zip";
}

// The handle the fake write hands out (an event stands in for the copy), to
// see whether the run still holds it while it unpacks.
HANDLE heldCopy = nullptr;

UniqueHandle FakeWrite(const AnsiText& path) {
  calls += "write " + path + ";";
  if (!outcomes.written)
    return UniqueHandle();
  heldCopy = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  return UniqueHandle(heldCopy);
}

bool StillOpen(HANDLE handle) {
  DWORD flags = 0;
  return GetHandleInformation(handle, &flags) != FALSE;
}

std::int32_t FakeExtract(const AnsiText& archivePath, const AnsiText& directory,
                         ExtractionRecord& record) {
  calls +=
      "extract " + archivePath + " " + directory + (StillOpen(heldCopy) ? "" : " unheld") + ";";
  record.createdFiles.push_back(directory + "\\x");
  return outcomes.extraction;
}

// Gets the directory and the record the extraction filled; keeps only a
// completed walk, as the installer's own ending decides.
bool FakeSettle(std::int32_t answer, const AnsiText& directory, ExtractionRecord& record) {
  calls += "settle " + std::to_string(answer) + " in " + directory + ":";
  for (const AnsiText& file : record.createdFiles)
    calls += " " + file;
  calls += ";";
  return answer == 1;
}

bool FakeShortcut(const AnsiText& directory) {
  calls += "shortcut " + directory + ";";
  return outcomes.shortcut;
}

const UnattendedInstallSteps kFakeSteps = {&FakeArchivePath, &FakeWrite, &FakeExtract, &FakeSettle,
                                           &FakeShortcut};

struct UnattendedCase {
  const char* directory;
  Outcomes outcomes;
  std::int32_t exitCode;
  const char* calls;
};

const char kAllSteps[] =
    "path;write T:\\Norvane.zip;extract T:\\Norvane.zip D:\\n;settle 1 in D:\\n: D:\\n\\x;shortcut "
    "D:\\n;";

const UnattendedCase kCases[] = {
    {"D:\\n", {}, kUnattendedInstalled, kAllSteps},
    // Every step gets the directory's one normal form.
    {"D:/n/", {}, kUnattendedInstalled, kAllSteps},
    {"D:\\\\n\\\\", {}, kUnattendedInstalled, kAllSteps},
    {"D:\\a\\.\\..\\n", {}, kUnattendedInstalled, kAllSteps},
    // Refused before anything is done: the empty text, and a component that
    // Windows would trim.
    {"", {}, kUnattendedFailed, ""},
    {" ", {}, kUnattendedFailed, ""},
    {"D:\\n ", {}, kUnattendedFailed, ""},
    {"D:\\n.\\x", {}, kUnattendedFailed, ""},
    {"D:\\n", {false, 1, true}, kUnattendedFailed, "path;write T:\\Norvane.zip;"},
    {"D:\\n",
     {true, 0, true},
     kUnattendedFailed,
     "path;write T:\\Norvane.zip;extract T:\\Norvane.zip D:\\n;settle 0 in D:\\n: D:\\n\\x;"},
    {"D:\\n",
     {true, -1, true},
     kUnattendedFailed,
     "path;write T:\\Norvane.zip;extract T:\\Norvane.zip D:\\n;settle -1 in D:\\n: D:\\n\\x;"},
    {"D:\\n",
     {true, 2, true},
     kUnattendedFailed,
     "path;write T:\\Norvane.zip;extract T:\\Norvane.zip D:\\n;settle 2 in D:\\n: D:\\n\\x;"},
    {"D:\\n", {true, 1, false}, kUnattendedFailed, kAllSteps},
};

TEST(UnattendedInstall, StepsAndStops) {
  for (const UnattendedCase& c : kCases) {
    outcomes = c.outcomes;
    calls.clear();
    EXPECT_EQ(RunUnattendedInstall(c.directory, kFakeSteps), c.exitCode) << c.calls;
    EXPECT_EQ(calls, c.calls);
    if (c.outcomes.written && *c.directory != '\0') {
      EXPECT_FALSE(StillOpen(heldCopy)) << "the copy is still held after the run";
    }
  }
}

}  // namespace
