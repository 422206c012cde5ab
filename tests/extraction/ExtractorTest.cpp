// The extraction walk on real files under Wine: report sequences, results,
// target paths on disk and the attributes files are left with.
#include <windows.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "extraction/ArchiveExtractor.h"
#include "archive/ZipReader.h"
#include "tests/extraction/ExtractionRun.h"
#include "tests/support/FileTree.h"
#include "tests/support/ZipFixture.h"

namespace {

// 产品 (product)
const std::string kProductGbk = "\xB2\xFA\xC6\xB7";
// 昞说明.txt: the first character's second byte is 0x5C
const std::string kReadmeGbk = "\x95\x5C\xCB\xB5\xC3\xF7.txt";
// 目录昞 (directory name ending in a character whose second byte is 0x5C)
const std::string kDirectoryGbk = "\xC4\xBF\xC2\xBC\x95\x5C";

constexpr std::uint32_t kDirectory = 0x10;
constexpr std::uint32_t kArchive = 0x20;

ZipFixtureEntry Directory(const std::string& name) {
  return {.name = name, .externalAttributes = kDirectory};
}

ZipFixtureEntry File(const std::string& name, const std::string& text, std::uint16_t method = 8,
                     std::uint32_t attributes = kArchive) {
  return {
      .name = name, .data = FixtureBytes(text), .method = method, .externalAttributes = attributes};
}

std::string ContentOf(const std::string& path) {
  const ByteBlock bytes = ReadFixtureFile(path);
  return std::string(bytes.begin(), bytes.end());
}

class ExtractorTest : public testing::Test {
 protected:
  std::string WriteArchive(const std::vector<ZipFixtureEntry>& entries,
                           const std::string& name = "archive.zip") {
    const std::string path = scratch / name;
    EXPECT_TRUE(WriteFixtureFile(path, BuildZip(entries).bytes));
    return path;
  }

  // A small product: two directory levels, stored and deflated files, GBK
  // names (one with a 0x5C second byte).
  std::vector<ZipFixtureEntry> SmallProduct() {
    return {Directory("top/"),
            File("top/a.txt", "alpha alpha alpha alpha"),
            Directory("top/sub/"),
            File("top/sub/b.bin", "bravo", 0),
            Directory("top/" + kProductGbk + "/"),
            File("top/" + kProductGbk + "/" + kReadmeGbk, "charlie")};
  }

  ScratchDirectory scratch{"extractor-scratch"};
};

TEST_F(ExtractorTest, CompletedWalkReportsEachIndexThenTheTotalAndWritesTheTree) {
  const std::string archive = WriteArchive(SmallProduct());
  const std::string destination = scratch / "out";

  const ExtractionRun run = RunExtraction(archive, destination);

  EXPECT_EQ(run.result, 1);
  EXPECT_EQ(run.reports, CompletedReports(6));
  EXPECT_EQ(ContentOf(destination + "\\top\\a.txt"), "alpha alpha alpha alpha");
  EXPECT_EQ(ContentOf(destination + "\\top\\sub\\b.bin"), "bravo");
  EXPECT_EQ(ContentOf(destination + "\\top\\" + kProductGbk + "\\" + kReadmeGbk), "charlie");
  // Nothing else: the 0x5C second byte of the GBK name split no directory.
  EXPECT_EQ(SnapshotTree(destination).size(), 6u);
}

TEST_F(ExtractorTest, FinishClearsTheFieldsAndAStopLeavesThem) {
  const std::string archive = WriteArchive(SmallProduct());

  ArchiveExtractor finished;
  finished.SetProgressHandler([](std::uint32_t, std::uint32_t, ArchiveExtractor&) {});
  ASSERT_EQ(finished.Extract(archive, scratch / "finished"), 1);
  EXPECT_EQ(finished.cancelRequested, 0);
  EXPECT_EQ(finished.totalEntries, 0u);
  EXPECT_EQ(finished.entriesDone, 0u);
  EXPECT_EQ(finished.progressHandler, nullptr);

  const ProgressHandler stopAtTwo = [](std::uint32_t done, std::uint32_t, ArchiveExtractor& e) {
    if (done == 2) {
      e.RequestCancel();
    }
  };
  ArchiveExtractor stopped;
  stopped.SetProgressHandler(stopAtTwo);
  ASSERT_EQ(stopped.Extract(archive, scratch / "stopped"), 1);
  EXPECT_EQ(stopped.cancelRequested, 1);
  EXPECT_EQ(stopped.totalEntries, 6u);
  EXPECT_EQ(stopped.entriesDone, 2u);
  EXPECT_EQ(stopped.progressHandler, stopAtTwo);
}

TEST_F(ExtractorTest, SetProgressHandlerClearsAnEarlierStop) {
  ArchiveExtractor extractor;
  extractor.cancelRequested = 7;
  extractor.totalEntries = 9;
  extractor.entriesDone = 4;
  extractor.SetProgressHandler(RecordReport);
  EXPECT_EQ(extractor.cancelRequested, 0);
  EXPECT_EQ(extractor.totalEntries, 0u);
  EXPECT_EQ(extractor.entriesDone, 0u);
  EXPECT_EQ(extractor.progressHandler, RecordReport);
  extractor.RequestCancel();
  EXPECT_EQ(extractor.cancelRequested, 1);
}

TEST_F(ExtractorTest, StopOnRequestEndsAfterTheEntryInHandWithoutAFinalReport) {
  struct Case {
    std::int64_t cancelAtReport;
    std::vector<ProgressReport> reports;
    std::vector<std::string> present;
    std::vector<std::string> absent;
  };
  const std::vector<Case> cases = {
      {0, {{0, 6}}, {"top"}, {"top\\a.txt"}},
      {1, {{0, 6}, {1, 6}}, {"top\\a.txt"}, {"top\\sub"}},
      {5,
       {{0, 6}, {1, 6}, {2, 6}, {3, 6}, {4, 6}, {5, 6}},
       {"top\\" + kProductGbk + "\\" + kReadmeGbk},
       {}},
      // A request made during the final report is never looked at.
      {6, CompletedReports(6), {"top\\sub\\b.bin"}, {}},
  };
  const std::string archive = WriteArchive(SmallProduct());
  for (const Case& c : cases) {
    SCOPED_TRACE("cancel at report " + std::to_string(c.cancelAtReport));
    const std::string destination = scratch / ("stop" + std::to_string(c.cancelAtReport));
    const ExtractionRun run = RunExtraction(archive, destination, c.cancelAtReport);
    EXPECT_EQ(run.result, 1);
    EXPECT_EQ(run.reports, c.reports);
    for (const std::string& relative : c.present) {
      EXPECT_NE(AttributesOf(destination + "\\" + relative), INVALID_FILE_ATTRIBUTES) << relative;
    }
    for (const std::string& relative : c.absent) {
      EXPECT_EQ(AttributesOf(destination + "\\" + relative), INVALID_FILE_ATTRIBUTES) << relative;
    }
  }
}

TEST_F(ExtractorTest, FailedStepsReportZeroOfZeroOnce) {
  ASSERT_TRUE(WriteFixtureFile(scratch / "plain.txt", FixtureBytes(std::string(64, 'p'))));
  ASSERT_TRUE(WriteFixtureFile(scratch / "end-record-only.zip", BuildZip({}).bytes));
  ASSERT_TRUE(WriteFixtureFile(scratch / "empty-first-name.zip",
                               BuildZip({File("", "tiny", 0), File("a.txt", "a")}).bytes));
  ByteBlock noEndRecord = BuildZip({File("a.txt", "abc")}).bytes;
  noEndRecord.resize(noEndRecord.size() - 22);
  ASSERT_TRUE(WriteFixtureFile(scratch / "no-end-record.zip", noEndRecord));
  CreateDirectoryA((scratch / "folder.zip").c_str(), nullptr);
  const std::string good = WriteArchive(SmallProduct(), "good.zip");

  struct Case {
    const char* what;
    std::string archive;
    std::string destination;
    std::int32_t result;
  };
  const std::vector<Case> cases = {
      {"empty archive path", "", scratch / "d1", -1},
      {"empty destination", good, "", -1},
      {"missing archive", scratch / "missing.zip", scratch / "d2", -1},
      {"not a zip", scratch / "plain.txt", scratch / "d3", 0},
      {"22-byte end record alone", scratch / "end-record-only.zip", scratch / "d4", 0},
      {"first entry with an empty name", scratch / "empty-first-name.zip", scratch / "d5", 0},
      {"archive path is a directory", scratch / "folder.zip", scratch / "d6", 0},
      {"no central directory", scratch / "no-end-record.zip", scratch / "d7", 0},
      {"destination below a file", good, scratch / "plain.txt\\below", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ExtractionRun run = RunExtraction(c.archive, c.destination);
    EXPECT_EQ(run.result, c.result);
    EXPECT_EQ(run.reports, (std::vector<ProgressReport>{{0, 0}}));
  }
  // A -1 never creates the destination; recognition failures come after it
  // was created and leave it empty.
  EXPECT_EQ(AttributesOf(scratch / "d2"), INVALID_FILE_ATTRIBUTES);
  for (const char* created : {"d3", "d4", "d5", "d6", "d7"}) {
    EXPECT_EQ(AttributesOf(scratch / created) & FILE_ATTRIBUTE_DIRECTORY,
              static_cast<DWORD>(FILE_ATTRIBUTE_DIRECTORY))
        << created;
    EXPECT_TRUE(SnapshotTree(scratch / created).empty()) << created;
  }
}

TEST_F(ExtractorTest, DestinationAndMissingParentsAreCreatedBeforeRecognition) {
  ASSERT_TRUE(WriteFixtureFile(scratch / "plain.txt", FixtureBytes(std::string(64, 'p'))));
  const ExtractionRun run = RunExtraction(scratch / "plain.txt", scratch / "n1\\n2\\n3");
  EXPECT_EQ(run.result, 0);
  EXPECT_EQ(run.reports, (std::vector<ProgressReport>{{0, 0}}));
  const FileTreeSnapshot tree = SnapshotTree(scratch.Path());
  for (const char* directory : {"n1", "n1\\n2", "n1\\n2\\n3"}) {
    ASSERT_TRUE(tree.contains(directory)) << directory;
    EXPECT_TRUE(tree.at(directory).isDirectory) << directory;
  }
}

TEST_F(ExtractorTest, DestinationFormsGetExactlyOneSeparator) {
  struct Case {
    const char* what;
    std::string suffix;     // appended to the destination directory's path
    std::string directory;  // where the tree must land, relative to the scratch directory
  };
  const std::vector<Case> cases = {
      {"no trailing backslash", "plain", "plain"},
      {"trailing backslash", "slashed\\", "slashed"},
      {"trailing slash", "forward/", "forward"},
      {"GBK last character with 0x5C second byte", kDirectoryGbk, kDirectoryGbk},
  };
  const std::string archive = WriteArchive({Directory("top/"), File("top/a.txt", "alpha")});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ExtractionRun run = RunExtraction(archive, scratch / c.suffix);
    EXPECT_EQ(run.result, 1);
    EXPECT_EQ(run.reports, CompletedReports(2));
    EXPECT_EQ(ContentOf(scratch / (c.directory + "\\top\\a.txt")), "alpha");
  }
  // Only the four destinations and the archive: no name glued to its
  // destination (as "目录昞top" would be without the lead-byte rule).
  EXPECT_EQ(NamesIn(scratch.Path()), (std::vector<std::string>{"archive.zip", "forward", "plain",
                                                               "slashed", kDirectoryGbk}));
  EXPECT_EQ(NamesIn(scratch / kDirectoryGbk), std::vector<std::string>{"top"});
}

TEST_F(ExtractorTest, FailedEntriesEndWithTheTotalAndResultZero) {
  struct Case {
    const char* what;
    std::vector<ZipFixtureEntry> entries;
    std::vector<ProgressReport> reports;
    std::vector<std::string> present;
    std::vector<std::string> absent;
  };
  const std::vector<Case> cases = {
      // A listed entry whose local header does not match is a failure, not
      // the end of the archive: the walk stops half way.
      {"unreadable local header at index 2",
       {Directory("top/"),
        File("top/a.txt", "a"),
        {.name = "top/b.txt", .data = FixtureBytes("b"), .localSignature = 0x04034B51},
        File("top/c.txt", "c")},
       {{0, 2}, {1, 2}, {2, 2}},
       {"top\\a.txt"},
       {"top\\b.txt", "top\\c.txt"}},
      {"first entry with method 99",
       {File("first.bin", "raw", 99), File("second.txt", "second")},
       {{0, 0}},
       {},
       {"first.bin", "second.txt"}},
      {"parent directory is a file",
       {Directory("top/"), File("top/ok.txt", "ok"), File("top/blocker/x.txt", "x"),
        File("top/later.txt", "later")},
       {{0, 4}, {1, 4}, {4, 4}},
       {"top\\ok.txt", "top\\blocker"},
       {"top\\later.txt"}},
  };
  int number = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string destination = scratch / ("failed" + std::to_string(++number));
    CreateDirectoryA(destination.c_str(), nullptr);
    CreateDirectoryA((destination + "\\top").c_str(), nullptr);
    ASSERT_TRUE(WriteFixtureFile(destination + "\\top\\blocker", FixtureBytes("in the way")));
    const std::string archive = WriteArchive(c.entries, "failed" + std::to_string(number) + ".zip");
    const ExtractionRun run = RunExtraction(archive, destination);
    EXPECT_EQ(run.result, 0);
    EXPECT_EQ(run.reports, c.reports);
    for (const std::string& relative : c.present) {
      EXPECT_NE(AttributesOf(destination + "\\" + relative), INVALID_FILE_ATTRIBUTES) << relative;
    }
    for (const std::string& relative : c.absent) {
      EXPECT_EQ(AttributesOf(destination + "\\" + relative), INVALID_FILE_ATTRIBUTES) << relative;
    }
    EXPECT_EQ(ContentOf(destination + "\\top\\blocker"), "in the way");
  }
}

TEST_F(ExtractorTest, DirectoryEntryOverAFileCountsAsDoneAndTheFileBelowFails) {
  const std::string destination = scratch / "out";
  CreateDirectoryA(destination.c_str(), nullptr);
  CreateDirectoryA((destination + "\\top").c_str(), nullptr);
  ASSERT_TRUE(WriteFixtureFile(destination + "\\top\\sub", FixtureBytes("a file")));
  const std::string archive = WriteArchive({Directory("top/"), Directory("top/sub/"),
                                            File("top/sub/x.txt", "x"), File("top/y.txt", "y")});

  const ExtractionRun run = RunExtraction(archive, destination);

  EXPECT_EQ(run.result, 0);
  EXPECT_EQ(run.reports, (std::vector<ProgressReport>{{0, 4}, {1, 4}, {4, 4}}));
  EXPECT_EQ(ContentOf(destination + "\\top\\sub"), "a file");
  EXPECT_EQ(AttributesOf(destination + "\\top\\y.txt"), INVALID_FILE_ATTRIBUTES);
}

TEST_F(ExtractorTest, ReextractingReplacesEveryFileAndKeepsDirectories) {
  const std::string archive = WriteArchive(SmallProduct());
  const std::string destination = scratch / "out";
  ASSERT_EQ(RunExtraction(archive, destination).result, 1);
  ASSERT_TRUE(WriteFixtureFile(destination + "\\top\\a.txt", FixtureBytes("changed")));
  ASSERT_TRUE(WriteFixtureFile(destination + "\\top\\sub\\mine.txt", FixtureBytes("user file")));

  const ExtractionRun again = RunExtraction(archive, destination);

  EXPECT_EQ(again.result, 1);
  EXPECT_EQ(again.reports, CompletedReports(6));
  EXPECT_EQ(ContentOf(destination + "\\top\\a.txt"), "alpha alpha alpha alpha");
  EXPECT_EQ(ContentOf(destination + "\\top\\sub\\b.bin"), "bravo");
  EXPECT_EQ(ContentOf(destination + "\\top\\sub\\mine.txt"), "user file");
}

TEST_F(ExtractorTest, EveryFileEndsWithExactlyNormalAttributes) {
  struct Case {
    const char* name;
    std::uint32_t externalAttributes;
  };
  const std::vector<Case> cases = {
      {"none.txt", 0x0},  // upper half 0: read-only by the mapping
      {"readonly.txt", 0x01},
      {"hidden.txt", 0x02},
      {"system.txt", 0x04},
      {"archive.txt", 0x20},
      {"everything.txt", 0x27},
      {"unix-readonly.txt", 0100444u << 16},
      {"unix-writable.txt", (0100644u << 16) | 0x20},
  };
  std::vector<ZipFixtureEntry> entries = {Directory("d/")};
  for (const Case& c : cases) {
    entries.push_back(File(std::string("d/") + c.name, c.name, 8, c.externalAttributes));
  }
  const std::string destination = scratch / "out";

  const ExtractionRun run = RunExtraction(WriteArchive(entries), destination);

  ASSERT_EQ(run.result, 1);
  // What the file system reports for a file set to exactly
  // FILE_ATTRIBUTE_NORMAL: FILE_ATTRIBUTE_NORMAL itself on Windows,
  // FILE_ATTRIBUTE_ARCHIVE under Wine, which reports that bit for every file.
  const std::string reference = scratch / "reference.txt";
  ASSERT_TRUE(WriteFixtureFile(reference, FixtureBytes("r")));
  SetFileAttributesA(reference.c_str(), FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN);
  ASSERT_TRUE(SetFileAttributesA(reference.c_str(), FILE_ATTRIBUTE_NORMAL));
  const DWORD normal = AttributesOf(reference);
  ASSERT_EQ(normal & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                      FILE_ATTRIBUTE_DIRECTORY),
            0u);
  for (const Case& c : cases) {
    EXPECT_EQ(AttributesOf(destination + "\\d\\" + c.name), normal) << c.name;
  }
  EXPECT_NE(AttributesOf(destination + "\\d") & FILE_ATTRIBUTE_DIRECTORY, 0u);
}

TEST_F(ExtractorTest, ExtractsWithoutAHandler) {
  const std::string archive = WriteArchive(SmallProduct());
  ArchiveExtractor extractor;
  EXPECT_EQ(extractor.Extract(archive, scratch / "out"), 1);
  EXPECT_EQ(ContentOf(scratch / "out\\top\\sub\\b.bin"), "bravo");
  EXPECT_EQ(extractor.totalEntries, 0u);
}

// The product archive the build embeds: every entry walked and reported,
// one directory or file per entry, every file with normal attributes.
TEST_F(ExtractorTest, ProductArchiveExtractsWhole) {
  const std::string productPath = NORVANE_PRODUCT_ARCHIVE_PATH;
  if (productPath.empty() || AttributesOf(productPath) == INVALID_FILE_ATTRIBUTES) {
    GTEST_SKIP() << "no product archive at [" << productPath << "]";
  }
  const std::string destination = scratch / "product";

  const ExtractionRun run = RunExtraction(productPath, destination);

  ASSERT_EQ(run.result, 1);
  const FileTreeSnapshot tree = SnapshotTree(destination);
  const auto n = static_cast<std::uint32_t>(tree.size());
  EXPECT_EQ(run.reports, CompletedReports(n));
  ASSERT_TRUE(tree.contains("Norvane\\Norvane.exe"));
  for (const auto& [path, entry] : tree) {
    if (!entry.isDirectory) {
      EXPECT_EQ(entry.attributes &
                    (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM),
                0u)
          << path;
    }
  }
}

// The walk leaves every file with the times of its entry, also when the
// entry was read-only, hidden or system and the file ends normal.
TEST_F(ExtractorTest, FilesKeepTheTimesOfTheirEntries) {
  const std::uint32_t dos = DosDateTime(2018, 6, 7, 8, 9, 10);
  const std::vector<std::uint32_t> attributes = {
      0x0, 0x01, 0x02, 0x04, 0x27, 0100444u << 16, (0100644u << 16) | 0x20};
  std::vector<ZipFixtureEntry> entries = {Directory("d/")};
  for (std::size_t i = 0; i < attributes.size(); ++i) {
    ZipFixtureEntry entry = File("d/f" + std::to_string(i), "file " + std::to_string(i));
    entry.externalAttributes = attributes[i];
    entry.dosDateTime = dos;
    entries.push_back(entry);
  }
  ZipFixtureEntry stamped = File("d/stamped", "stamped", 0, 0x01);
  stamped.localExtra = UtExtraBlock(3, {1500000000, 1600000000});
  entries.push_back(stamped);
  const std::string archive = WriteArchive(entries);
  const std::string destination = scratch / "out";

  ASSERT_EQ(RunExtraction(archive, destination).result, 1);

  ZipReader reader;
  ASSERT_TRUE(reader.Open(archive));
  const auto ticks = [](const FILETIME& t) {
    return static_cast<std::uint64_t>(t.dwHighDateTime) << 32 | t.dwLowDateTime;
  };
  for (std::int32_t index = 1; index < static_cast<std::int32_t>(entries.size()); ++index) {
    ArchiveEntryInfo info;
    ASSERT_TRUE(reader.GetEntryInfo(index, info));
    std::string path = destination + "\\" + info.entryName;
    path[path.rfind('/')] = '\\';
    WIN32_FILE_ATTRIBUTE_DATA data{};
    ASSERT_TRUE(GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data)) << path;
    EXPECT_EQ(ticks(data.ftLastWriteTime), ticks(info.lastWriteTime)) << path;
    EXPECT_EQ(ticks(data.ftLastAccessTime), ticks(info.lastAccessTime)) << path;
    EXPECT_EQ(data.dwFileAttributes &
                  (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM),
              0u)
        << path;
  }
}

}  // namespace
