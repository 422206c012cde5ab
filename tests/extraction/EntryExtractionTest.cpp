// ExtractEntry over a ZipReader on real files: contents, attributes, times, and
// the entries whose data is not whole and intact. Every case runs twice:
// with the reader inflating on its own, and with its workers inflating
// ahead (StartInflatingAhead), which must give the same answers.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "archive/ZipReader.h"
#include "extraction/EntryExtraction.h"
#include "tests/support/FileTree.h"
#include "tests/support/ZipFixture.h"
#include "win/UniqueHandle.h"

namespace {

const AnsiText kJou = "\x81\x5C";             // 乗, second byte 0x5C
const AnsiText kFolder = "\xC4\xBF\xC2\xBC";  // 目录
const AnsiText kFile = "\xCE\xC4\xBC\xFE";    // 文件

std::uint64_t Ticks(const FILETIME& time) {
  return static_cast<std::uint64_t>(time.dwHighDateTime) << 32 | time.dwLowDateTime;
}

struct FileTimes {
  FILETIME creation{}, access{}, write{};
};

FileTimes TimesOf(const AnsiText& path) {
  FileTimes times;
  const UniqueHandle file(CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  EXPECT_NE(file.Get(), INVALID_HANDLE_VALUE) << path;
  GetFileTime(file.Get(), &times.creation, &times.access, &times.write);
  return times;
}

// The parameter: whether the reader's workers inflate ahead.
class ZipReaderExtractTest : public testing::TestWithParam<bool> {
 protected:
  ScratchDirectory scratch{"reader_extract"};
  ZipReader reader;

  // Opens an archive of the given entries, written into the scratch directory.
  void OpenArchive(const std::vector<ZipFixtureEntry>& entries) {
    ASSERT_TRUE(WriteFixtureFile(scratch / "t.zip", BuildZip(entries).bytes));
    ASSERT_TRUE(reader.Open(scratch / "t.zip"));
    if (GetParam()) {
      ASSERT_GE(reader.StartInflatingAhead(), 1);
    }
  }
};

INSTANTIATE_TEST_SUITE_P(Reads, ZipReaderExtractTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) {
                           return info.param ? "InflatedAhead" : "OwnReads";
                         });

TEST_P(ZipReaderExtractTest, WritesContentsAttributesAndTimes) {
  const std::uint32_t dos = DosDateTime(2019, 8, 9, 10, 11, 12);
  struct Case {
    const char* what;
    ZipFixtureEntry entry;
  };
  const Case cases[] = {
      {"stored", {.data = FixtureBytes("stored bytes"), .method = 0}},
      {"deflated", {.data = FixtureBytes(std::string(3000, 'z') + "end"), .method = 8}},
      {"deflated, several chunks", {.data = FixtureNoise(70001, 3), .method = 8}},
      {"stored, several chunks", {.data = FixtureNoise(16384 * 2 + 1, 4), .method = 0}},
      {"stored, exactly one chunk", {.data = FixtureNoise(16384, 5), .method = 0}},
      {"stored, empty", {.method = 0}},
      {"deflated, empty", {.method = 8}},
      {"data descriptor flag", {.data = FixtureBytes("described later"), .method = 8, .flags = 8}},
  };
  for (const Case& c : cases) {
    ZipFixtureEntry entry = c.entry;
    entry.name = "f.bin";
    entry.externalAttributes = 0x20;
    entry.dosDateTime = dos;
    OpenArchive({entry});
    ArchiveEntryInfo info;
    ASSERT_TRUE(reader.GetEntryInfo(0, info)) << c.what;
    const AnsiText target = scratch / ("out\\" + kFolder + "\\" + kFile);
    ASSERT_TRUE(ExtractEntry(reader, 0, target)) << c.what;
    // Times first: reading the file moves its last-access time.
    const FileTimes times = TimesOf(target);
    EXPECT_EQ(Ticks(times.write), Ticks(info.lastWriteTime)) << c.what;
    EXPECT_EQ(Ticks(times.access), Ticks(info.lastAccessTime)) << c.what;
    EXPECT_EQ(ReadFixtureFile(target), entry.data) << c.what;
    EXPECT_EQ(AttributesOf(target),
              static_cast<DWORD>(FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_READONLY))
        << c.what;
    reader.Close();
    RemoveTree(scratch / "out");
  }
}

TEST_P(ZipReaderExtractTest, ExtendedTimestampReachesTheFile) {
  OpenArchive({{.name = "t.txt",
                .data = FixtureBytes("t"),
                .externalAttributes = 0x81A40000,
                .localExtra = UtExtraBlock(7, {1300000000, 1400000000, 1000000000})}});
  const AnsiText target = scratch / "t.txt";
  ASSERT_TRUE(ExtractEntry(reader, 0, target));
  // Wine keeps no creation time of its own on a Unix file system, so only
  // the other two are looked at on the disk.
  const FileTimes times = TimesOf(target);
  EXPECT_EQ(Ticks(times.write), (1300000000ull + 11644473600ull) * 10000000ull);
  EXPECT_EQ(Ticks(times.access), (1400000000ull + 11644473600ull) * 10000000ull);
  // A writable Unix mode: not read-only (a new file carries the archive bit).
  EXPECT_EQ(AttributesOf(target) & FILE_ATTRIBUTE_READONLY, 0u);
}

// A DOS date the platform refuses leaves the file's own times alone.
TEST_P(ZipReaderExtractTest, RejectedDosDateKeepsTheFilesTimes) {
  OpenArchive({{.name = "d.txt", .data = FixtureBytes("d"), .dosDateTime = 0}});
  SYSTEMTIME now;
  GetSystemTime(&now);
  FILETIME before;
  SystemTimeToFileTime(&now, &before);
  const AnsiText target = scratch / "d.txt";
  ASSERT_TRUE(ExtractEntry(reader, 0, target));
  EXPECT_GE(Ticks(TimesOf(target).write) + 20000000ull, Ticks(before));
}

// Every way an entry's data can arrive broken fails the entry and leaves no
// file behind, even though the file was created read-only; the same target
// can then be written from a sound entry.
TEST_P(ZipReaderExtractTest, BrokenDataFailsAndLeavesNoFile) {
  const ByteBlock text = FixtureBytes(std::string(20000, 'w') + "tail");
  const ByteBlock noise = FixtureNoise(40000, 9);
  ByteBlock halfDeflate = DeflateRaw(noise);
  halfDeflate.resize(halfDeflate.size() / 2);
  ByteBlock corrupt = DeflateRaw(text);
  std::memset(corrupt.data() + 2, 0xFF, 12);
  struct Case {
    const char* what;
    ZipFixtureEntry entry;
  };
  const Case cases[] = {
      {"CRC mismatch, stored", {.data = noise, .method = 0, .crc = 0x12345678}},
      {"CRC mismatch, deflated", {.data = text, .method = 8, .crc = 0x12345678}},
      {"CRC mismatch, empty entry", {.method = 0, .crc = 1}},
      {"stored data shorter than declared",
       {.data = noise, .method = 0, .uncompressedSize = 40010}},
      {"deflate stream ends before the declared size",
       {.data = text, .method = 8, .uncompressedSize = 20100}},
      {"deflate stream cut", {.data = noise, .method = 8, .storedData = halfDeflate}},
      {"deflate stream corrupt", {.data = text, .method = 8, .storedData = corrupt}},
      {"encrypted", {.data = noise, .method = 0, .flags = 0x0001}},
      {"encrypted, deflated", {.data = text, .method = 8, .flags = 0x0009}},
  };
  for (const Case& c : cases) {
    ZipFixtureEntry broken = c.entry;
    broken.name = "broken.bin";
    OpenArchive({broken, {.name = "sound.bin", .data = text, .method = 8}});
    const AnsiText target = scratch / "out\\broken.bin";
    EXPECT_FALSE(ExtractEntry(reader, 0, target)) << c.what;
    EXPECT_EQ(AttributesOf(target), INVALID_FILE_ATTRIBUTES) << c.what;
    ASSERT_TRUE(ExtractEntry(reader, 1, target)) << c.what;
    EXPECT_EQ(ReadFixtureFile(target), text) << c.what;
    reader.Close();
    RemoveTree(scratch / "out");
  }
}

TEST_P(ZipReaderExtractTest, ReplacesAnExistingFile) {
  OpenArchive({{.name = "r.txt", .data = FixtureBytes("new"), .externalAttributes = 0x81A40000}});
  const AnsiText target = scratch / "r.txt";
  ASSERT_TRUE(WriteFixtureFile(target, FixtureBytes("old and longer")));
  ASSERT_TRUE(ExtractEntry(reader, 0, target));
  EXPECT_EQ(ReadFixtureFile(target), FixtureBytes("new"));
}

// A device is written like a file; it gets no times, and success leaves it be.
TEST_P(ZipReaderExtractTest, DeviceTarget) {
  OpenArchive({{.name = "n", .data = FixtureNoise(40000), .method = 8}});
  EXPECT_TRUE(ExtractEntry(reader, 0, "NUL"));
}

TEST_P(ZipReaderExtractTest, FileCannotBeCreated) {
  OpenArchive({{.name = "x", .data = FixtureBytes("x")}, {.name = "y", .data = FixtureBytes("y")}});
  ASSERT_TRUE(WriteFixtureFile(scratch / "plain", FixtureBytes("a file")));
  EXPECT_FALSE(ExtractEntry(reader, 0, scratch / "plain\\x"));
  EXPECT_EQ(ReadFixtureFile(scratch / "plain"), FixtureBytes("a file"));
  // A directory in the way.
  ASSERT_TRUE(CreateDirectoryA((scratch / "y").c_str(), nullptr));
  EXPECT_FALSE(ExtractEntry(reader, 1, scratch / "y"));
  EXPECT_NE(AttributesOf(scratch / "y") & FILE_ATTRIBUTE_DIRECTORY, 0u);
}

TEST_P(ZipReaderExtractTest, DirectoriesByNameOrAttribute) {
  OpenArchive({
      {.name = "slash/"},  // no directory bit
      {.name = "dir", .externalAttributes = 0x10},
      {.name = "unixdir", .externalAttributes = 0x41ED0000},
      {.name = "file", .data = FixtureBytes("f")},
  });
  struct Case {
    std::int32_t index;
    AnsiText target;
    AnsiText directory;
  };
  const Case cases[] = {
      {0, "a\\b\\", "a\\b"},
      {0, "c/", "c"},
      {1, "d\\e", "d\\e"},
      {2, "u", "u"},
      {3, "g\\", "g"},  // a file entry, but the target names a directory
      {3, kFolder + "\\", kFolder},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(ExtractEntry(reader, c.index, scratch / c.target)) << c.target;
    const DWORD attributes = AttributesOf(scratch / c.directory);
    ASSERT_NE(attributes, INVALID_FILE_ATTRIBUTES) << c.target;
    EXPECT_NE(attributes & FILE_ATTRIBUTE_DIRECTORY, 0u) << c.target;
  }
  // A directory that cannot be made is not reported.
  ASSERT_TRUE(WriteFixtureFile(scratch / "blocker", FixtureBytes("b")));
  EXPECT_TRUE(ExtractEntry(reader, 0, scratch / "blocker\\sub\\"));
  EXPECT_EQ(ReadFixtureFile(scratch / "blocker"), FixtureBytes("b"));
}

// A file whose name ends in a GBK character with second byte 0x5C is a
// file: the target's last character, not its last byte, decides.
TEST_P(ZipReaderExtractTest, NameEndingInDoubleByteCharacterIsAFile) {
  OpenArchive({{.name = kFolder + "/" + kJou, .data = FixtureBytes("jou")}});
  const AnsiText target = scratch / (kFolder + "\\" + kJou);
  ASSERT_TRUE(ExtractEntry(reader, 0, target));
  EXPECT_EQ(AttributesOf(target) & FILE_ATTRIBUTE_DIRECTORY, 0u);
  EXPECT_EQ(ReadFixtureFile(target), FixtureBytes("jou"));
}

// Targets of MAX_PATH bytes or more fail before anything is created, for
// files and directories alike.
TEST_P(ZipReaderExtractTest, LongTargetWritesNothing) {
  OpenArchive({{.name = "f", .data = FixtureBytes("f")}, {.name = "d/"}});
  const AnsiText base = scratch / "long\\";
  for (std::size_t length : {260u, 300u}) {
    const AnsiText file = base + AnsiText(length - base.size(), 'f');
    const AnsiText directory = base + AnsiText(length - base.size() - 1, 'd') + "\\";
    ASSERT_EQ(file.size(), length);
    ASSERT_EQ(directory.size(), length);
    EXPECT_FALSE(ExtractEntry(reader, 0, file)) << length;
    EXPECT_FALSE(ExtractEntry(reader, 1, directory)) << length;
    EXPECT_EQ(NamesIn(scratch.Path()), std::vector<AnsiText>{"t.zip"}) << length;
  }
  const AnsiText fits = base + AnsiText(259 - base.size(), 'f');
  ASSERT_TRUE(ExtractEntry(reader, 0, fits));
  EXPECT_EQ(ReadFixtureFile(fits), FixtureBytes("f"));
}

TEST_P(ZipReaderExtractTest, OutOfRangeOrUnreadableEntry) {
  OpenArchive({{.name = "ok", .data = FixtureBytes("1")},
               {.name = "bad", .data = FixtureBytes("2"), .localSignature = 0}});
  EXPECT_FALSE(ExtractEntry(reader, -1, scratch / "o1"));
  EXPECT_FALSE(ExtractEntry(reader, 2, scratch / "o2"));
  EXPECT_FALSE(ExtractEntry(reader, 1, scratch / "o3"));
  EXPECT_EQ(NamesIn(scratch.Path()), std::vector<AnsiText>{"t.zip"});
  reader.Close();
  EXPECT_FALSE(ExtractEntry(reader, 0, scratch / "o4"));
}

// The walk's order: count, then each entry's record and data; and any order
// after it.
TEST_P(ZipReaderExtractTest, WalksInAnyOrder) {
  std::vector<ZipFixtureEntry> entries;
  for (int i = 0; i < 5; ++i) {
    AnsiText name = "w";
    name += std::to_string(i);
    entries.push_back({.name = name,
                       .data = FixtureNoise(1000 + i, i),
                       .method = static_cast<std::uint16_t>(i % 2 == 0 ? 8 : 0)});
  }
  OpenArchive(entries);
  ASSERT_EQ(reader.CountEntries(), 5);
  for (std::int32_t i : {0, 1, 2, 3, 4, 2, 0, 4}) {
    ArchiveEntryInfo info;
    ASSERT_TRUE(reader.GetEntryInfo(i, info));
    const AnsiText target = scratch / info.entryName;
    ASSERT_TRUE(ExtractEntry(reader, i, target)) << i;
    EXPECT_EQ(ReadFixtureFile(target), entries[static_cast<std::size_t>(i)].data) << i;
    SetFileAttributesA(target.c_str(), FILE_ATTRIBUTE_NORMAL);
  }
}

// The record of an entry stays cached while minizip moves on to an entry
// that then fails; extracting the cached entry must read its own data, not
// the data minizip was last positioned on.
TEST_P(ZipReaderExtractTest, CachedRecordAfterAFailedEntryExtractsItsOwnData) {
  const ZipFixtureEntry unreadable[] = {
      {.name = "bzip2", .data = FixtureBytes("other"), .method = 12},
      {.name = "bad local", .data = FixtureBytes("other"), .localSignature = 0},
  };
  for (const ZipFixtureEntry& bad : unreadable) {
    OpenArchive({{.name = "first", .data = FixtureBytes("mine")}, bad});
    ArchiveEntryInfo info;
    ASSERT_TRUE(reader.GetEntryInfo(0, info));
    ASSERT_FALSE(reader.GetEntryInfo(1, info)) << bad.name;
    ASSERT_TRUE(ExtractEntry(reader, 0, scratch / "first")) << bad.name;
    EXPECT_EQ(ReadFixtureFile(scratch / "first"), FixtureBytes("mine")) << bad.name;
    reader.Close();
    RemoveTree(scratch / "first");
  }
}

// Entries larger than a worker's ring stream through it: the hook runs on
// the calling thread after every 16,384 bytes written, as often as when the
// reader inflates on its own, and every byte arrives.
TEST_P(ZipReaderExtractTest, LargeEntriesCallTheHookOnTheCallingThreadPerChunk) {
  struct HookCalls {
    DWORD thread = GetCurrentThreadId();
    int calls = 0;
    int elsewhere = 0;
  };
  const ByteBlock noise = FixtureNoise(3 * 1024 * 1024 + 5, 11);
  const ByteBlock text = FixtureBytes(std::string(2 * 1024 * 1024, 't'));
  OpenArchive({{.name = "stored.bin", .data = noise, .method = 0},
               {.name = "deflated.txt", .data = text, .method = 8},
               {.name = "small.txt", .data = FixtureBytes("small"), .method = 8}});
  HookCalls hook;
  const ChunkHook chunkHook{[](void* context) {
                              auto& calls = *static_cast<HookCalls*>(context);
                              ++calls.calls;
                              calls.elsewhere += GetCurrentThreadId() != calls.thread ? 1 : 0;
                            },
                            &hook};
  const ByteBlock* const contents[] = {&noise, &text, nullptr};
  int expectedCalls = 0;
  for (std::int32_t index = 0; index < 3; ++index) {
    ArchiveEntryInfo info;
    ASSERT_TRUE(reader.GetEntryInfo(index, info));
    const AnsiText target = scratch / info.entryName;
    ASSERT_TRUE(ExtractEntry(reader, index, target, 0, chunkHook)) << index;
    expectedCalls += static_cast<int>((info.uncompressedSize + 16383) / 16384);
    if (contents[index] != nullptr) {
      EXPECT_TRUE(ReadFixtureFile(target) == *contents[index]) << index;
    }
  }
  EXPECT_EQ(hook.calls, expectedCalls);
  EXPECT_EQ(hook.elsewhere, 0);
}

}  // namespace
