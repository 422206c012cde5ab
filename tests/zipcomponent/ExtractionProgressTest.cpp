// ExtractArchive as the host calls it, and the ExtractionProgress events it
// raises through the host.
#include <gtest/gtest.h>

#include <float.h>

#include "extraction/ArchiveExtractor.h"
#include "tests/support/ZipFixture.h"
#include "tests/zipcomponent/ComponentFixture.h"
#include "zipcomponent/ExtractionProgress.h"
#include "zipcomponent/ZipComponent.h"

namespace {

using Percentages = std::vector<std::int32_t>;

const Percentages kFiftyNineEntries = {0,  1,  3,  5,  6,  8,  10, 11, 13, 15, 16, 18, 20, 22, 23,
                                       25, 27, 28, 30, 32, 33, 35, 37, 38, 40, 42, 44, 45, 47, 49,
                                       50, 52, 54, 55, 57, 59, 61, 62, 64, 66, 67, 69, 71, 72, 74,
                                       76, 77, 79, 81, 83, 84, 86, 88, 89, 91, 93, 94, 96, 98, 100};

// The quotient is formed first and multiplied by 100 afterwards, in double. 29/100 is held
// slightly below 0.29, so the product is 28.999... and truncates to 28, where whole-number
// arithmetic would give 29. 30/100 comes out at 30, so the loss does not strike every value.
TEST(ExtractionPercentage, DividesFirstThenTruncates) {
  struct Case {
    std::uint32_t done, total;
    std::int32_t percentage;
  };
  // A total of 0 gives 0 whatever was done, with no division by zero. The counts are unsigned over
  // their full range: 0x80000000 of 0xFFFFFFFF is 50, where a signed reading would make both
  // negative.
  const Case cases[] = {
      {0, 0, 0},
      {7, 0, 0},
      {0xFFFFFFFF, 0, 0},
      {0, 1, 0},
      {1, 1, 100},
      {29, 100, 28},
      {57, 100, 56},
      {58, 100, 57},
      {30, 100, 30},
      {100, 100, 100},
      {1, 3, 33},
      {2, 3, 66},
      {0xFFFFFFFF, 0xFFFFFFFF, 100},
      {0x7FFFFFFF, 0xFFFFFFFF, 49},
      {0xFFFFFFFE, 0xFFFFFFFF, 99},
      {0x80000000, 0xFFFFFFFF, 50},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ExtractionPercentage(c.done, c.total), c.percentage) << c.done << "/" << c.total;
  }
  Percentages fiftyNine;
  for (std::uint32_t done = 0; done <= 59; ++done) {
    fiftyNine.push_back(ExtractionPercentage(done, 59));
  }
  EXPECT_EQ(fiftyNine, kFiftyNineEntries);
}

// Whatever precision the x87 unit was left at, the arithmetic is double's,
// and the caller's setting is given back.
TEST(ExtractionPercentage, SameUnderEveryX87PrecisionAndRestoresIt) {
  // A mask of 0 changes nothing and only reads the control word, which is kept to be put back at
  // the end.
  unsigned int original = 0;
  ASSERT_EQ(_controlfp_s(&original, 0, 0), 0);
  for (unsigned int precision : {_PC_24, _PC_53, _PC_64}) {
    unsigned int current = 0;
    _controlfp_s(&current, precision, _MCW_PC);
    EXPECT_EQ(ExtractionPercentage(29, 100), 28) << precision;
    EXPECT_EQ(ExtractionPercentage(58, 100), 57) << precision;
    // At 24 bits this quotient rounds to exactly 1 and would give 100, so 99 shows that the
    // function does not calculate at the caller's precision.
    EXPECT_EQ(ExtractionPercentage(0xFFFFFFFE, 0xFFFFFFFF), 99) << precision;
    // Read again after the calls, since `current` still holds the word from before them.
    _controlfp_s(&current, 0, 0);
    EXPECT_EQ(current & _MCW_PC, precision);
  }
  unsigned int restored = 0;
  // Puts back the precision bits alone, so that tests run later in this process do not inherit
  // _PC_64.
  _controlfp_s(&restored, original, _MCW_PC);
}

using ExtractArchiveEvents = ComponentFixture;

// An archive of n entries raises n + 1 events: the counts 0 to n - 1 as percentages, then 100. The
// directory entry counts like a file.
TEST_F(ExtractArchiveEvents, EntryCountsGiveTheirPercentages) {
  struct Case {
    int entries;
    std::vector<std::pair<std::size_t, std::int32_t>> expected;  // (event position, percentage)
  };
  const Case cases[] = {
      {1, {{0, 0}, {1, 100}}},
      {100, {{0, 0}, {28, 28}, {29, 28}, {30, 30}, {57, 56}, {58, 57}, {99, 99}, {100, 100}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entries);
    // The ids, the window object and the handler are set again after Clear, so that the
    // component's lookup finds this control in every pass.
    host.Clear();
    host.knownWindowId = kWindowId;
    host.knownControlId = kControlId;
    host.controlObject = component;
    host.handler = [](ControlEventRecord&) {};
    const std::string archive =
        WriteArchive(std::to_string(c.entries) + ".zip", ArchiveOfEntries(c.entries));
    const std::string destination = scratch + "\\out" + std::to_string(c.entries);
    ExtractCall call = CallFor(archive.c_str(), destination.c_str());
    EXPECT_EQ(call.Run(), 1);
    const Percentages seen = host.Percentages();
    // An assertion and not an expectation, because the positions below index into `seen`.
    ASSERT_EQ(seen.size(), static_cast<std::size_t>(c.entries) + 1);
    for (const auto& [position, percentage] : c.expected) {
      EXPECT_EQ(seen[position], percentage) << "event " << position;
    }
  }
}

// Entry 0 is the directory "p/", so the files run from f1 to f58 and the last one on disk shows
// that the walk reached the end.
TEST_F(ExtractArchiveEvents, FiftyNineEntriesAndTheRecordsTheHostSees) {
  host.handler = [](ControlEventRecord&) {};
  const std::string archive = WriteArchive("59.zip", ArchiveOfEntries(59));
  const std::string destination = scratch + "\\out";
  ExtractCall call = CallFor(archive.c_str(), destination.c_str());
  EXPECT_EQ(call.Run(), 1);
  // Only the first 4 bytes of the result cell are the component's.
  EXPECT_EQ(call.result.value[1], 0xCCCCCCCCu);
  EXPECT_EQ(call.result.typeWord, 0xCCCCCCCCu);
  EXPECT_EQ(host.Percentages(), kFiftyNineEntries);
  // The handler writes nothing, so these are the fields as the component filled them: no return
  // value is claimed until a handler gives one.
  for (const ControlEventRecord& record : host.events) {
    EXPECT_EQ(record.windowId, kWindowId);
    EXPECT_EQ(record.controlId, kControlId);
    EXPECT_EQ(record.eventIndex, 1);
    EXPECT_EQ(record.argumentCount, 1);
    EXPECT_EQ(record.hasReturnValue, 0u);
    EXPECT_EQ(record.returnValue, 0);
  }
  using Pair = std::pair<std::uint32_t, std::uint32_t>;
  // The control is looked up once for the whole call, not once for each of the 60 events.
  EXPECT_EQ(host.lookups, (std::vector<Pair>{{kWindowId, kControlId}}));
  EXPECT_TRUE(PathExists(destination + "\\p\\f58.txt"));
}

// A stop lets the entry being reported finish. The event of 30 goes with entry 3, counted from 0
// with the directory, which is p/f3.txt: it is on disk, p/f4.txt is not.
TEST_F(ExtractArchiveEvents, HandlerValueZeroStopsAfterThatEntry) {
  const std::size_t stopAt = 3;
  host.handler = [this, stopAt](ControlEventRecord& record) {
    // The record is already in the list when the handler runs, so a size of 4 means the event at
    // position 3.
    if (host.events.size() == stopAt + 1) {
      record.hasReturnValue = 1;
      record.returnValue = 0;
    }
  };
  const std::string archive = WriteArchive("10.zip", ArchiveOfEntries(10));
  const std::string destination = scratch + "\\out";
  ExtractCall call = CallFor(archive.c_str(), destination.c_str());
  // A stop asked for by the handler is not a failure: the call answers 1, and no closing event of
  // 100 follows.
  EXPECT_EQ(call.Run(), 1);
  EXPECT_EQ(host.Percentages(), (Percentages{0, 10, 20, 30}));
  EXPECT_TRUE(PathExists(destination + "\\p\\f3.txt"));
  EXPECT_FALSE(PathExists(destination + "\\p\\f4.txt"));
}

TEST_F(ExtractArchiveEvents, OnlyAGivenValueOfZeroFromAHandlerStops) {
  struct Case {
    const char* what;
    std::int32_t hostAnswer;
    std::uint32_t hasReturnValue;
    std::int32_t returnValue;
  };
  // A stop needs three things together: a host answer other than 0, a flag of exactly 1 and a
  // value of 0. The flags 2, 0x101 and all ones fail the second, so the flag is compared as a
  // whole and not tested for being set or by its low byte.
  const Case cases[] = {
      {"no value given", 1, 0, 0},
      {"flag 2", 1, 2, 0},
      {"flag all ones", 1, 0xFFFFFFFF, 0},
      {"flag 0x101", 1, 0x101, 0},
      {"value 1", 1, 1, 1},
      {"value -1", 1, 1, -1},
      {"no handler answer although the record says stop", 0, 1, 0},
      {"host answer 2 with a value of 0", 2, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    host.events.clear();
    host.answer = c.hostAnswer;
    // Copies the case, because the host keeps the handler after this pass of the loop has ended.
    host.handler = [c](ControlEventRecord& record) {
      record.hasReturnValue = c.hasReturnValue;
      record.returnValue = c.returnValue;
    };
    const std::string archive = WriteArchive("5.zip", ArchiveOfEntries(5));
    // The same folder serves each case, so the later ones extract over files that are already
    // there and must still answer 1.
    const std::string destination = scratch + "\\out";
    ExtractCall call = CallFor(archive.c_str(), destination.c_str());
    EXPECT_EQ(call.Run(), 1);
    const bool stops = c.hostAnswer != 0 && c.hasReturnValue == 1 && c.returnValue == 0;
    // The last case stops at the first event and leaves only 0. The one before it has the same
    // record but a host answer of 0, and runs on to 100.
    EXPECT_EQ(host.Percentages(), stops ? Percentages{0} : (Percentages{0, 20, 40, 60, 80, 100}));
  }
}

// No handler is set here, yet the events still reach the host, and the missing answer lets the
// walk go on.
TEST_F(ExtractArchiveEvents, NoHandlerBoundNeverStops) {
  const std::string archive = WriteArchive("5.zip", ArchiveOfEntries(5));
  const std::string destination = scratch + "\\out";
  ExtractCall call = CallFor(archive.c_str(), destination.c_str());
  EXPECT_EQ(call.Run(), 1);
  EXPECT_EQ(host.Percentages(), (Percentages{0, 20, 40, 60, 80, 100}));
}

TEST_F(ExtractArchiveEvents, ControlNotFoundRaisesNothingButExtracts) {
  // Would stop the walk at the first event, so the last file on disk shows that the handler did
  // not run.
  host.handler = [](ControlEventRecord& record) {
    record.hasReturnValue = 1;
    record.returnValue = 0;
  };
  const std::string archive = WriteArchive("5.zip", ArchiveOfEntries(5));
  const std::string destination = scratch + "\\out";
  // The cell names a control the host does not know: FindControlObject answers 0.
  ExtractCall call(kWindowId, kControlId + 1, archive.c_str(), destination.c_str());
  EXPECT_EQ(call.Run(), 1);
  EXPECT_TRUE(host.events.empty());
  using Pair = std::pair<std::uint32_t, std::uint32_t>;
  EXPECT_EQ(host.lookups, (std::vector<Pair>{{kWindowId, kControlId + 1}}));
  EXPECT_TRUE(PathExists(destination + "\\p\\f4.txt"));
}

// A window object whose handle names no window: no event, and so no stop.
TEST_F(ExtractArchiveEvents, WindowGoneBeforeAReportRaisesNothing) {
  // Made and destroyed at once to get a handle value that no longer names a window.
  HWND gone =
      CreateWindowExA(0, "STATIC", "", WS_CHILD, 0, 0, 1, 1, parent, nullptr, nullptr, nullptr);
  ASSERT_TRUE(DestroyWindow(gone));
  // Lives on this test's stack and must outlast Run, as the host holds its address for the lookup.
  // The ids are the usual ones, so the dead handle is the only difference.
  ZipComponentWindow stale{{gone}, kWindowId, kControlId};
  host.controlObject = &stale;
  host.handler = [](ControlEventRecord& record) {
    record.hasReturnValue = 1;
    record.returnValue = 0;
  };
  const std::string archive = WriteArchive("5.zip", ArchiveOfEntries(5));
  const std::string destination = scratch + "\\out";
  ExtractCall call = CallFor(archive.c_str(), destination.c_str());
  EXPECT_EQ(call.Run(), 1);
  EXPECT_TRUE(host.events.empty());
  EXPECT_TRUE(PathExists(destination + "\\p\\f4.txt"));
}

// A handler that closes the form: the window object goes with it. No stop
// is asked for, later reports raise nothing, and the walk completes.
TEST_F(ExtractArchiveEvents, WindowDestroyedWhileAHandlerRuns) {
  for (bool answersStop : {false, true}) {
    SCOPED_TRACE(answersStop);
    host.events.clear();
    host.destroyed.clear();
    // The first pass uses the fixture's window. Its handler destroys that window, so the second
    // pass needs a new parent and component, and the host needs the new object. The parent handle
    // travels as a 32-bit number, which ties this code to a 32-bit process.
    if (parent == nullptr) {
      parent = CreateHiddenParent();
      auto create = reinterpret_cast<CreateComponentWindowRoutine>(GetComponentInterface(1));
      component = reinterpret_cast<ZipComponentWindow*>(
          create(0, 0, 0, reinterpret_cast<std::uint32_t>(parent), 0, 0, 0, 0, 20, 20, kWindowId,
                 kControlId, 0, 0));
      ASSERT_NE(component, nullptr);
      host.controlObject = component;
    }
    host.handler = [this, answersStop](ControlEventRecord& record) {
      // The second event is the 20 of five entries. Destroying the parent takes the component, its
      // child, along, and the null parent tells the next pass to build both again.
      if (host.events.size() == 2) {
        DestroyWindow(parent);
        parent = nullptr;
        // A stop given after the window has gone is ignored: in both passes the last file is
        // written and no event follows the 20.
        if (answersStop) {
          record.hasReturnValue = 1;
          record.returnValue = 0;
        }
      }
    };
    const std::string archive = WriteArchive("5.zip", ArchiveOfEntries(5));
    const std::string destination = scratch + "\\out";
    ExtractCall call = CallFor(archive.c_str(), destination.c_str());
    EXPECT_EQ(call.Run(), 1);
    EXPECT_EQ(host.Percentages(), (Percentages{0, 20}));
    EXPECT_EQ(host.destroyed.size(), 1u);
    EXPECT_TRUE(PathExists(destination + "\\p\\f4.txt"));
  }
}

// These calls fail before any entry is extracted, and the host sees a single 0 with no closing
// 100. A missing archive or an empty path answers -1; an archive without usable entries, or a
// destination that cannot be made, answers 0.
TEST_F(ExtractArchiveEvents, FailuresBeforeTheWalkRaiseOneEventOfZero) {
  const std::string junk = WriteArchive("junk.zip", FixtureNoise(100));
  const std::string file = WriteArchive("plain.txt", FixtureBytes("not a directory"));
  const std::string archive = WriteArchive("5.zip", ArchiveOfEntries(5));
  const std::string eocdOnly = WriteArchive("empty.zip", BuildZip({}).bytes);
  struct Case {
    const char* what;
    std::string archivePath;
    std::string destination;
    std::int32_t result;
  };
  const Case cases[] = {
      {"missing archive", scratch + "\\missing.zip", scratch + "\\out", -1},
      {"empty destination", archive, "", -1},
      {"empty archive path", "", scratch + "\\out", -1},
      {"not an archive", junk, scratch + "\\out", 0},
      {"only an end record", eocdOnly, scratch + "\\out", 0},
      {"destination below a file", archive, file + "\\sub", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    host.events.clear();
    host.handler = [](ControlEventRecord&) {};
    ExtractCall call = CallFor(c.archivePath.c_str(), c.destination.c_str());
    EXPECT_EQ(call.Run(), c.result);
    EXPECT_EQ(host.Percentages(), Percentages{0});
  }
}

// A null argument differs from the empty string of the test above: both answer -1, but null raises
// no event at all, not even the 0.
TEST_F(ExtractArchiveEvents, AbsentArgumentAnswersMinusOneWithoutEvents) {
  const std::string archive = WriteArchive("5.zip", ArchiveOfEntries(5));
  const std::string destination = scratch + "\\out";
  struct Case {
    const char* archivePath;
    const char* destination;
  };
  const Case cases[] = {
      {nullptr, destination.c_str()},
      {archive.c_str(), nullptr},
      {nullptr, nullptr},
  };
  for (const Case& c : cases) {
    host.events.clear();
    host.lookups.clear();
    host.handler = [](ControlEventRecord&) {};
    ExtractCall call = CallFor(c.archivePath, c.destination);
    EXPECT_EQ(call.Run(), -1);
    EXPECT_TRUE(host.events.empty());
    // The control is looked up first all the same.
    EXPECT_EQ(host.lookups.size(), 1u);
  }
  EXPECT_FALSE(PathExists(destination));
}

// The third name climbs with ".." and is refused, which ends the walk: its own event of 50 is
// missing and d.txt is not written. The closing 100 comes all the same, so a host must take
// failure from the answer 0 and not from the percentage.
TEST_F(ExtractArchiveEvents, FailingEntryStillEndsWithOneHundred) {
  const std::string archive =
      WriteArchive("dots.zip", BuildZip({{.name = "a.txt", .data = FixtureBytes("a")},
                                         {.name = "b.txt", .data = FixtureBytes("b")},
                                         {.name = "sub/../c.txt", .data = FixtureBytes("c")},
                                         {.name = "d.txt", .data = FixtureBytes("d")}})
                                   .bytes);
  host.handler = [](ControlEventRecord&) {};
  const std::string destination = scratch + "\\out";
  ExtractCall call = CallFor(archive.c_str(), destination.c_str());
  EXPECT_EQ(call.Run(), 0);
  EXPECT_EQ(host.Percentages(), (Percentages{0, 25, 100}));
  EXPECT_FALSE(PathExists(destination + "\\d.txt"));
}

}  // namespace
