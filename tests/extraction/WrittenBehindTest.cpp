// A walk with a record creates the files that are new in folders it made
// and leaves their data, times and closing to a writer thread while it
// creates the next ones. Whatever that thread meets, the walk must end as
// though it had written every file itself: the same answer, failure path
// and error, the same reports, nothing on disk or in the record after the
// entry it stopped at.
#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "extraction/ArchiveExtractor.h"
#include "extraction/ExtractionRecord.h"
#include "tests/extraction/ExtractionRun.h"
#include "tests/support/FileTree.h"
#include "tests/support/ZipFixture.h"
#include "win/UniqueHandle.h"

namespace {

constexpr int kFolders = 3;
constexpr int kFilesPerFolder = 30;

ZipFixtureEntry File(const std::string& name, const std::string& text) {
  return {.name = name, .data = FixtureBytes(text), .method = 8, .externalAttributes = 0x20};
}

std::string FileName(int folder, int file) {
  return "f" + std::to_string(folder) + "/" + std::to_string(file) + ".txt";
}

std::string ContentOf(const std::string& path) {
  const ByteBlock bytes = ReadWholeFile(path);
  return std::string(bytes.begin(), bytes.end());
}

// Reports of entries 0..last, each with the total.
std::vector<ProgressReport> ReportsThrough(std::int32_t last, std::uint32_t total) {
  std::vector<ProgressReport> reports;
  for (std::int32_t index = 0; index <= last; ++index)
    reports.push_back({static_cast<std::uint32_t>(index), total});
  return reports;
}

class WrittenBehindTest : public testing::Test {
 protected:
  // Each folder's entry, then its files; the file at badEntry (an index
  // into the archive) carries a CRC-32 its data does not match.
  std::vector<ZipFixtureEntry> Product(std::int32_t badEntry) const {
    std::vector<ZipFixtureEntry> entries;
    for (int folder = 0; folder < kFolders; ++folder) {
      entries.push_back({.name = "f" + std::to_string(folder) + "/", .externalAttributes = 0x10});
      for (int file = 0; file < kFilesPerFolder; ++file) {
        ZipFixtureEntry entry =
            File(FileName(folder, file), "content of " + FileName(folder, file));
        if (static_cast<std::int32_t>(entries.size()) == badEntry)
          entry.crc = 0x12345678;
        entries.push_back(entry);
      }
    }
    return entries;
  }

  std::string At(const std::string& name) const {
    std::string path = destination + "\\" + name;
    for (char& c : path) {
      if (c == '/')
        c = '\\';
    }
    return path;
  }

  ScratchDirectory scratch{"behind-scratch"};
  const std::string archive = scratch / "product.zip";
  const std::string destination = scratch / "dest";
};

TEST_F(WrittenBehindTest, AWalkEndsAtTheEntryItStoppedAtWithNothingAfterIt) {
  struct Case {
    const char* name;
    std::int32_t badEntry;   // -1: none
    std::int64_t stopAfter;  // the report (from 0) that asks for a stop; -1: none
    std::int32_t lastEntry;  // the entry the walk ends at
    std::int32_t result;
  };
  const std::int32_t total = kFolders * (kFilesPerFolder + 1);
  const Case cases[] = {
      {"every file whole", -1, -1, total - 1, 1},
      {"a damaged file in the middle", 40, -1, 40, 0},
      {"a damaged first file of a folder", 32, -1, 32, 0},
      {"a damaged last file", total - 1, -1, total - 1, 0},
      {"a stop asked after a file", -1, 45, 45, 1},
      {"a stop asked after a folder", -1, 31, 31, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(RemoveTree(destination));
    const std::vector<ZipFixtureEntry> entries = Product(c.badEntry);
    ASSERT_TRUE(WriteFixtureFile(archive, BuildZip(entries).bytes));

    ExtractionRecord record;
    record.failurePath = "garbage";
    record.failureError = 12345;
    std::vector<ProgressReport> reports;
    activeRecorder = {&reports, c.stopAfter};
    ArchiveExtractor extractor;
    extractor.SetProgressHandler(RecordReport);
    extractor.record = &record;
    EXPECT_EQ(extractor.Extract(archive, destination), c.result);
    activeRecorder = {};

    std::vector<std::string> created;
    for (std::int32_t index = 0; index < total; ++index) {
      const ZipFixtureEntry& entry = entries[static_cast<std::size_t>(index)];
      if (entry.name.back() == '/')
        continue;
      const std::string path = At(entry.name);
      SCOPED_TRACE(entry.name);
      if (index <= c.lastEntry)
        created.push_back(path);
      if (index < c.lastEntry || (index == c.lastEntry && index != c.badEntry)) {
        EXPECT_EQ(ContentOf(path), "content of " + entry.name);
      } else {
        EXPECT_FALSE(PathExists(path));
      }
    }
    EXPECT_EQ(record.createdFiles, created);

    std::vector<ProgressReport> expected =
        ReportsThrough(c.result == 0 ? c.lastEntry - 1 : c.lastEntry, total);
    if (c.stopAfter < 0)
      expected.push_back({static_cast<std::uint32_t>(total), static_cast<std::uint32_t>(total)});
    EXPECT_EQ(reports, expected);
    if (c.result == 0) {
      EXPECT_EQ(record.failurePath, At(entries[static_cast<std::size_t>(c.badEntry)].name));
      EXPECT_EQ(record.failureError, static_cast<std::uint32_t>(ERROR_CRC));
    } else {
      EXPECT_EQ(record.failurePath, "garbage");
    }
    EXPECT_TRUE(UndoExtraction(record));
    EXPECT_FALSE(PathExists(destination));
  }
}

// An encrypted file new in a folder the walk made is not handed to the
// writer: it is refused before anything is created for it, as the walk's
// own write refuses it (no file, nothing recorded, ERROR_NOT_SUPPORTED),
// after the files before it were settled whole.
TEST_F(WrittenBehindTest, AnEncryptedFileIsRefusedBeforeAnythingIsCreated) {
  std::vector<ZipFixtureEntry> entries = Product(-1);
  const std::int32_t encrypted = 5;
  entries[encrypted].flags = 0x0001;
  ASSERT_TRUE(WriteFixtureFile(archive, BuildZip(entries).bytes));

  ExtractionRecord record;
  record.failureError = 12345;
  ArchiveExtractor extractor;
  extractor.record = &record;
  EXPECT_EQ(extractor.Extract(archive, destination), 0);

  std::vector<std::string> created;
  for (std::int32_t index = 1; index < encrypted; ++index) {
    created.push_back(At(entries[static_cast<std::size_t>(index)].name));
    EXPECT_EQ(ContentOf(created.back()), "content of " + entries[index].name);
  }
  EXPECT_EQ(record.createdFiles, created);
  EXPECT_FALSE(PathExists(At(entries[encrypted].name)));
  EXPECT_EQ(record.failurePath, At(entries[encrypted].name));
  EXPECT_EQ(record.failureError, static_cast<std::uint32_t>(ERROR_NOT_SUPPORTED));
  EXPECT_TRUE(UndoExtraction(record));
  EXPECT_FALSE(PathExists(destination));
}

// A look-alike of an earlier file (letter case aside, the same file to
// Windows) is written only once the earlier one is whole: one file, with
// the later entry's data, recorded once.
TEST_F(WrittenBehindTest, ALookAlikeNameWaitsForTheFileItNames) {
  ASSERT_TRUE(WriteFixtureFile(archive, BuildZip({{.name = "top/", .externalAttributes = 0x10},
                                                  File("top/Note.txt", "first"),
                                                  File("top/other.txt", "other"),
                                                  File("top/NOTE.TXT", "second")})
                                            .bytes));
  ExtractionRecord record;
  ArchiveExtractor extractor;
  extractor.record = &record;
  ASSERT_EQ(extractor.Extract(archive, destination), 1);
  EXPECT_EQ(ContentOf(At("top/note.txt")), "second");
  EXPECT_EQ(NamesIn(At("top")).size(), 2u);
  EXPECT_EQ(record.createdFiles,
            (std::vector<std::string>{At("top/Note.txt"), At("top/other.txt")}));
}

// The tick handler runs on the caller's thread only, also while the walk
// waits for its writer; the chunk handler once for every chunk written,
// wherever it is written.
TEST_F(WrittenBehindTest, TicksStayOnTheCallersThreadAndChunksAreCountedWhereWritten) {
  std::string large(40 * 16384 + 7, '\0');
  std::uint32_t seed = 12345;
  for (char& c : large) {
    seed = seed * 1103515245u + 12345u;
    c = static_cast<char>(seed >> 24);
  }
  ASSERT_TRUE(WriteFixtureFile(archive, BuildZip({{.name = "top/", .externalAttributes = 0x10},
                                                  File("top/a.txt", "a"),
                                                  File("top/large.bin", large),
                                                  File("top/b.txt", "b")})
                                            .bytes));
  static DWORD caller;
  static int ticks;
  static int ticksElsewhere;
  static int chunks;
  static HANDLE ticked;
  caller = GetCurrentThreadId();
  ticks = 0;
  ticksElsewhere = 0;
  chunks = 0;
  const UniqueHandle tickedEvent(CreateEventW(nullptr, TRUE, FALSE, nullptr));
  ticked = tickedEvent.Get();
  ExtractionRecord record;
  ArchiveExtractor extractor;
  extractor.record = &record;
  extractor.tickHandler = [](ArchiveExtractor&) {
    ++ticks;
    if (GetCurrentThreadId() != caller)
      ++ticksElsewhere;
    SetEvent(ticked);
  };
  // Held inside the large file until the caller's thread has ticked, so the
  // walk reaches its end while the writer still has that file: it waits
  // there, ticking. The limit guards against a hang only.
  extractor.chunkHandler = [](ArchiveExtractor&) {
    if (++chunks == 10)
      WaitForSingleObject(ticked, 30000);
  };
  ASSERT_EQ(extractor.Extract(archive, destination), 1);
  EXPECT_EQ(ContentOf(At("top/large.bin")), large);
  EXPECT_EQ(chunks, 1 + 41 + 1);
  EXPECT_GT(ticks, 0);
  EXPECT_EQ(ticksElsewhere, 0);
}

}  // namespace
