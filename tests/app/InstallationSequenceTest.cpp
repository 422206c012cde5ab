// The one installation sequence with the steps only one road supplies (the
// path box, the lock, the progress page, the journal), each recording its
// call: the order, where each stops the run, and what the lock and the
// writing's holder live through.
#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/steps/InstallationSequence.h"
#include "extraction/ExtractionRecord.h"
#include "installation/RunLog.h"

namespace {

struct Answers {
  bool locked = true;         // the lock is this run's
  bool running = false;       // the product runs from the directory
  bool journal = true;        // the journal could be started
  std::int32_t unpacked = 1;  // the extraction's answer
  bool kept = true;           // the settlement keeps a completed walk
};

Answers answers;
std::string calls;
// Set while the writing's holder and the lock's live.
bool writing = false;
bool lock = false;

// Sets its flag for as long as it lives.
class FlagHold final : public StepHold {
 public:
  explicit FlagHold(bool& flag) : flag(flag) { flag = true; }
  ~FlagHold() override { flag = false; }

 private:
  bool& flag;
};

std::string Held() {
  return writing ? " (writing)" : "";
}

InstallationSteps StepsOfEveryKind() {
  InstallationSteps steps;
  steps.placesMade = [](const InstallationPlaces& places) {
    calls +=
        "places " + places.directory + " " + places.productFolder + " " + places.executable + ";";
  };
  steps.takeLock = [] {
    calls += "lock;";
    StepHolder holder;
    if (answers.locked)
      holder = std::make_unique<FlagHold>(lock);
    return holder;
  };
  steps.productIsRunning = [](const InstallationPlaces& places) {
    calls += "running " + places.executable + ";";
    return answers.running;
  };
  steps.beginWriting = [] {
    calls += "writing;";
    return StepHolder(std::make_unique<FlagHold>(writing));
  };
  steps.temporaryArchivePath = [] { return AnsiText("T:\\Norvane.zip"); };
  steps.writeArchiveCopy = [](const AnsiText& path) {
    calls += "copy " + path + Held() + ";";
    return UniqueHandle(CreateEventW(nullptr, TRUE, FALSE, nullptr));
  };
  steps.startJournal = [](const InstallationPlaces& places, ExtractionRecord& record) {
    calls += "journal " + places.productFolder + ";";
    record.journalFailed = !answers.journal;
    return answers.journal;
  };
  steps.extractArchive = [](const AnsiText&, const InstallationPlaces& places, ExtractionRecord&) {
    calls += "extract " + places.directory + Held() + (lock ? "" : " unlocked") + ";";
    return answers.unpacked;
  };
  steps.settleInstallation = [](std::int32_t answer, const InstallationPlaces& places,
                                ExtractionRecord& record) {
    calls += "settle " + std::to_string(answer) + " " + places.productFolder + ";";
    record.failureError = answer == 1 && answers.kept ? 0 : ERROR_DISK_FULL;
    return answer == 1 && answers.kept;
  };
  return steps;
}

const char kPlaces[] = "places D:\\n D:\\n\\Norvane\\ D:\\n\\Norvane\\Norvane.exe;";
const char kUpToTheCopy[] =
    "places D:\\n D:\\n\\Norvane\\ D:\\n\\Norvane\\Norvane.exe;lock;"
    "running D:\\n\\Norvane\\Norvane.exe;writing;copy T:\\Norvane.zip (writing);";

TEST(InstallationSequence, StepsAndStopsWithEveryStep) {
  const struct {
    const char* typed;
    Answers answers;
    InstallationEnd end;
    std::string calls;
  } cases[] = {
      {"D:/n/",
       {},
       InstallationEnd::kInstalled,
       std::string(kUpToTheCopy) +
           "journal D:\\n\\Norvane\\;extract D:\\n (writing);settle 1 D:\\n\\Norvane\\;"},
      // Refused: nothing at all is done, not even the lock taken.
      {"", {}, InstallationEnd::kNoDirectory, ""},
      {"D:\\n.", {}, InstallationEnd::kDirectoryRefused, ""},
      // Another run holds the lock: the path box shows the form, nothing
      // else is done.
      {"D:\\n", {.locked = false}, InstallationEnd::kAnotherRuns, std::string(kPlaces) + "lock;"},
      {"D:\\n",
       {.running = true},
       InstallationEnd::kProductRuns,
       std::string(kPlaces) + "lock;running D:\\n\\Norvane\\Norvane.exe;"},
      // Without a journal nothing is unpacked: the settlement undoes
      // nothing, with the answer 0.
      {"D:\\n",
       {.journal = false},
       InstallationEnd::kUnpackingFailed,
       std::string(kUpToTheCopy) + "journal D:\\n\\Norvane\\;settle 0 D:\\n\\Norvane\\;"},
      {"D:\\n",
       {.unpacked = -1},
       InstallationEnd::kUnpackingFailed,
       std::string(kUpToTheCopy) +
           "journal D:\\n\\Norvane\\;extract D:\\n (writing);settle -1 D:\\n\\Norvane\\;"},
      {"D:\\n",
       {.kept = false},
       InstallationEnd::kUnpackingFailed,
       std::string(kUpToTheCopy) +
           "journal D:\\n\\Norvane\\;extract D:\\n (writing);settle 1 D:\\n\\Norvane\\;"},
  };
  const InstallationSteps steps = StepsOfEveryKind();
  for (const auto& c : cases) {
    answers = c.answers;
    calls.clear();
    RunLog noLog;
    const InstallationOutcome outcome = RunInstallation(c.typed, steps, noLog);
    EXPECT_EQ(outcome.end, c.end) << c.typed;
    EXPECT_EQ(calls, c.calls) << c.typed;
    EXPECT_EQ(outcome.failureError,
              c.end == InstallationEnd::kUnpackingFailed ? ERROR_DISK_FULL : 0u);
    if (c.end == InstallationEnd::kInstalled)
      EXPECT_EQ(outcome.places.executable, "D:\\n\\Norvane\\Norvane.exe");
    // The writing's holder and the lock are let go before the outcome
    // is answered: another run may take the lock at once.
    EXPECT_FALSE(writing) << c.typed;
    EXPECT_FALSE(lock) << c.typed;
  }
}

}  // namespace
