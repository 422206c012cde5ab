// The walk's writer thread on its own: files written whole in the order
// handed over, and a stop at the first file whose data its worker does not
// hand out, which comes back untouched and open.
#include "extraction/WriteBehind.h"

#include <windows.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/FileTree.h"
#include "tests/support/ZipFixture.h"

namespace {

std::wstring Wide(const std::string& path) {
  return std::wstring(path.begin(), path.end());
}

FileToWrite Created(const std::string& path, InflateAhead& source, std::int32_t index,
                    std::uint64_t size) {
  FileToWrite file;
  file.file = UniqueHandle(CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                       FILE_ATTRIBUTE_NORMAL, nullptr));
  file.path = Wide(path);
  file.source = &source;
  file.entryIndex = index;
  file.end.size = size;
  file.end.attributes = FILE_ATTRIBUTE_READONLY;
  file.outcome = WriteOutcome::kFailed;  // garbage: HandOver sets its own
  return file;
}

// The outcome of the oldest file, waiting for it.
FileToWrite Settled(WriteBehind& writer) {
  while (writer.Oldest(INFINITE) == nullptr) {
  }
  return writer.Take();
}

class WriteBehindTest : public testing::Test {
 protected:
  ScratchDirectory scratch{"write_behind"};
};

TEST_F(WriteBehindTest, WritesInOrderAndStopsAtAFileItsWorkerDoesNotServe) {
  const std::vector<std::string> texts = {"first", std::string(70000, 'b'), "third"};
  std::vector<ZipFixtureEntry> entries;
  for (std::size_t i = 0; i < texts.size(); ++i)
    entries.push_back(
        {.name = "f" + std::to_string(i), .data = FixtureBytes(texts[i]), .method = 8});
  const std::string archive = scratch / "t.zip";
  ASSERT_TRUE(WriteFixtureFile(archive, BuildZip(entries).bytes));
  InflateAhead worker;
  ASSERT_TRUE(worker.Start(Wide(archive), 0, 1));
  // A worker on an archive that is not there hands nothing out.
  InflateAhead nothing;
  ASSERT_TRUE(nothing.Start(Wide(scratch / "missing.zip"), 0, 1));

  WriteBehind writer;
  ASSERT_TRUE(writer.Start({}));
  EXPECT_EQ(writer.Oldest(0), nullptr);
  writer.HandOver(Created(scratch / "a", worker, 0, texts[0].size()));
  writer.HandOver(Created(scratch / "b", worker, 1, texts[1].size()));
  writer.HandOver(Created(scratch / "unserved", nothing, 0, 5));
  writer.HandOver(Created(scratch / "c", worker, 2, texts[2].size()));
  EXPECT_EQ(writer.Pending(), 4u);

  for (const auto& [name, index] : {std::pair{"a", 0}, std::pair{"b", 1}}) {
    SCOPED_TRACE(name);
    FileToWrite file = Settled(writer);
    EXPECT_EQ(file.outcome, WriteOutcome::kWhole);
    EXPECT_EQ(file.entryIndex, index);
    EXPECT_FALSE(file.file.Valid());
    const ByteBlock bytes = ReadWholeFile(scratch / name);
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), texts[static_cast<std::size_t>(index)]);
    EXPECT_NE(AttributesOf(scratch / name) & FILE_ATTRIBUTE_READONLY, 0u);
  }
  FileToWrite unserved = Settled(writer);
  EXPECT_EQ(unserved.outcome, WriteOutcome::kNotServed);
  EXPECT_TRUE(unserved.file.Valid());
  // Halted: the file after it waits untouched until the writer is resumed.
  Sleep(50);
  EXPECT_EQ(writer.Oldest(0), nullptr);
  EXPECT_EQ(ReadWholeFile(scratch / "c").size(), 0u);
  writer.Resume();
  FileToWrite third = Settled(writer);
  EXPECT_EQ(third.outcome, WriteOutcome::kWhole);
  const ByteBlock bytes = ReadWholeFile(scratch / "c");
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), texts[2]);
  EXPECT_EQ(writer.Pending(), 0u);
  for (const char* name : {"a", "b", "c"})
    SetFileAttributesA((scratch / name).c_str(), FILE_ATTRIBUTE_NORMAL);
}

// A walk that stops takes back what it handed over, newest first, written
// or not, once the writer has put down its file in hand.
TEST_F(WriteBehindTest, AHaltedWriterGivesEveryPendingFileBackNewestFirst) {
  const std::string archive = scratch / "t.zip";
  ASSERT_TRUE(WriteFixtureFile(
      archive, BuildZip({{.name = "x", .data = FixtureBytes("x"), .method = 8}}).bytes));
  InflateAhead nothing;
  ASSERT_TRUE(nothing.Start(Wide(scratch / "missing.zip"), 0, 1));
  WriteBehind writer;
  ASSERT_TRUE(writer.Start({}));
  for (int i = 0; i < 3; ++i)
    writer.HandOver(Created(scratch / ("f" + std::to_string(i)), nothing, i, 1));
  writer.Halt();
  std::vector<std::int32_t> taken;
  while (writer.Pending() > 0)
    taken.push_back(writer.TakeNewest().entryIndex);
  EXPECT_EQ(taken, (std::vector<std::int32_t>{2, 1, 0}));
}

}  // namespace
