// ZipReader's view of an archive: opening, entry records, counting.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "archive/ZipReader.h"
#include "extraction/EntryExtraction.h"
#include "tests/support/FileTree.h"
#include "tests/support/ZipFixture.h"
#include "win/UniqueHandle.h"

namespace {

// The trailing byte equals an ASCII backslash, so code that looks for path separators byte by byte
// would split the character in two.
const AnsiText kJou = "\x81\x5C";             // 乗, second byte 0x5C
const AnsiText kFolder = "\xC4\xBF\xC2\xBC";  // 目录

// Appends the number without padding, so Numbered("e", 3) gives "e3" and every index has a name of
// its own.
AnsiText Numbered(const char* prefix, std::size_t number) {
  AnsiText text = prefix;
  text += std::to_string(number);
  return text;
}

// Filling the whole object, padding included, makes a field the reader forgets to set show up as
// 0xCC bytes instead of a plausible zero. It also gives two records the same starting bytes, which
// SameBytes relies on.
ArchiveEntryInfo Garbage() {
  ArchiveEntryInfo info;
  std::memset(&info, 0xCC, sizeof info);
  return info;
}

// Compares padding and the part of entryName behind its terminator too, so both records must start
// from the same Garbage() fill for equal contents to compare equal.
bool SameBytes(const ArchiveEntryInfo& a, const ArchiveEntryInfo& b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

// The readers are locals of the test bodies, so they are destroyed, and their archives closed,
// before this member removes the directory.
class ZipReaderTest : public testing::Test {
 protected:
  ScratchDirectory scratch{"reader_info"};

  // Calls without a name all use t.zip, and an open archive refuses writers. A loop that calls
  // this must therefore let the reader of the previous round go first, as the loops below do by
  // declaring it in their body. A failed write is only recorded here, since ASSERT macros need a
  // function returning void.
  AnsiText Write(const ZipFixture& zip, const AnsiText& name = "t.zip") {
    const AnsiText path = scratch / name;
    EXPECT_TRUE(WriteFixtureFile(path, zip.bytes));
    return path;
  }
};

TEST_F(ZipReaderTest, OpenFailsAndLeavesTheFileClosed) {
  const ZipFixture good = BuildZip({{.name = "a.txt", .data = FixtureBytes("a")}});
  // An end record without a comment is 22 bytes long, so dropping 10 leaves 12: the signature can
  // still be found, but the fields after it are incomplete.
  ByteBlock cut = good.bytes;
  cut.resize(cut.size() - 10);
  struct Case {
    const char* what;
    ByteBlock bytes;
  };
  // Each archive differs from a readable one in one respect, so a case that opens points at the
  // check that did not work.
  const Case cases[] = {
      {"empty file", {}},
      {"no end record", FixtureNoise(3000)},
      {"end record cut", cut},
      {"second disk", BuildZip({{.name = "a"}}, {.diskNumber = 1}).bytes},
      {"directory on another disk", BuildZip({{.name = "a"}}, {.centralDirectoryDisk = 1}).bytes},
      {"counts disagree", BuildZip({{.name = "a"}}, {.entriesOnDisk = 1, .totalEntries = 2}).bytes},
      // minizip takes an end record at offset 0 for none found.
      {"nothing but an end record", BuildZip({}).bytes},
      {"directory beyond the end record",
       BuildZip({{.name = "a"}}, {.centralDirectoryOffset = 0x10000}).bytes},
  };
  for (const Case& c : cases) {
    const AnsiText path = scratch / "bad.zip";
    ASSERT_TRUE(WriteFixtureFile(path, c.bytes));
    ZipReader reader;
    EXPECT_FALSE(reader.Open(path)) << c.what;
    // A reader without an archive answers -1, which stays distinct from 0, the count for an open
    // archive whose first entry is unreadable.
    EXPECT_EQ(reader.DirectoryEntryCount(), -1) << c.what;
    EXPECT_EQ(reader.CountEntries(), -1) << c.what;
    // The reader is still alive here, so the failed Open itself has to release the file; its
    // destructor would come too late for this deletion.
    EXPECT_TRUE(DeleteFileA(path.c_str())) << c.what << ": the archive is still open";
  }
  ZipReader reader;
  EXPECT_FALSE(reader.Open(scratch / "missing.zip"));
  EXPECT_FALSE(reader.Open(""));
}

TEST_F(ZipReaderTest, OthersMayReadButNotWriteWhileOpen) {
  const AnsiText path = Write(BuildZip({{.name = "a.txt", .data = FixtureBytes("a")}}));
  ZipReader reader;
  ASSERT_TRUE(reader.Open(path));
  {
    // Windows checks sharing both ways. This request shares reading and writing, so it cannot
    // clash with the access the reader holds, and the outcome depends only on what the reader
    // shares.
    const UniqueHandle reading(CreateFileA(path.c_str(), GENERIC_READ,
                                           FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                           OPEN_EXISTING, 0, nullptr));
    EXPECT_NE(reading.Get(), INVALID_HANDLE_VALUE);
  }
  {
    // Only the requested access differs from the block above, so the refusal comes from the reader
    // not sharing write access.
    const UniqueHandle writing(CreateFileA(path.c_str(), GENERIC_WRITE,
                                           FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                           OPEN_EXISTING, 0, nullptr));
    EXPECT_EQ(writing.Get(), INVALID_HANDLE_VALUE);
  }
  // The second call finds nothing open and must do no harm; the deletion after it shows that the
  // file has been released.
  reader.Close();
  reader.Close();
  EXPECT_TRUE(DeleteFileA(path.c_str()));
}

TEST_F(ZipReaderTest, RecordOfEachEntry) {
  // A run of one byte deflates to under 100 bytes, so the two sizes are far apart and swapping
  // them would fail the checks below.
  const ByteBlock text = FixtureBytes(std::string(5000, 'q'));
  const AnsiText gbkName = kFolder + "/" + kJou + ".txt";
  const ZipFixture zip = BuildZip({
      {.name = kFolder + "/", .externalAttributes = 0x10},
      {.name = gbkName, .data = text, .method = 8, .externalAttributes = 0x20},
      {.name = "empty.bin", .method = 0},
  });
  ZipReader reader;
  ASSERT_TRUE(reader.Open(Write(zip)));
  EXPECT_EQ(reader.DirectoryEntryCount(), 3);
  EXPECT_EQ(reader.CountEntries(), 3);

  // The middle entry is asked for first, right after CountEntries has walked the directory, so the
  // answer must not depend on where that walk ended.
  ArchiveEntryInfo info = Garbage();
  ASSERT_TRUE(reader.GetEntryInfo(1, info));
  EXPECT_EQ(info.entryIndex, 1);
  EXPECT_EQ(AnsiText(info.entryName), gbkName);
  // The external attributes 0x20 carry no Unix mode and thus no owner-write bit, so read-only is
  // added: 0x80 | 0x20 | 0x01 = 0xA1.
  EXPECT_EQ(info.attributes,
            static_cast<std::uint32_t>(FILE_ATTRIBUTE_NORMAL | FILE_ATTRIBUTE_ARCHIVE |
                                       FILE_ATTRIBUTE_READONLY));
  EXPECT_EQ(info.uncompressedSize, 5000u);
  EXPECT_EQ(info.compressedSize, DeflateRaw(text).size());
  EXPECT_LT(info.compressedSize, 100u);

  // Refilled so that values left over from entry 1 cannot pass for those of entry 0.
  info = Garbage();
  ASSERT_TRUE(reader.GetEntryInfo(0, info));
  EXPECT_EQ(info.entryIndex, 0);
  EXPECT_EQ(AnsiText(info.entryName), kFolder + "/");
  // The directory bit 0x10 joins the constant 0x80 and the read-only bit that a missing Unix mode
  // brings, giving 0x91.
  EXPECT_EQ(info.attributes,
            static_cast<std::uint32_t>(FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_NORMAL |
                                       FILE_ATTRIBUTE_READONLY));
  EXPECT_EQ(info.compressedSize, 0u);
  EXPECT_EQ(info.uncompressedSize, 0u);

  info = Garbage();
  ASSERT_TRUE(reader.GetEntryInfo(2, info));
  EXPECT_EQ(AnsiText(info.entryName), "empty.bin");
  // The same record again, from the cache or not.
  ArchiveEntryInfo again = Garbage();
  ASSERT_TRUE(reader.GetEntryInfo(2, again));
  EXPECT_TRUE(SameBytes(info, again));
}

// The upper 16 bits of the external attributes are a Unix mode, the low ones DOS attributes. In
// these cases the result is 0x80, plus the DOS bits, plus 0x10 if the mode has the directory bit
// 0x4000, plus 0x01 if the mode lacks the owner-write bit 0x0080.
TEST_F(ZipReaderTest, AttributeMapping) {
  struct Case {
    std::uint32_t external;
    std::uint32_t attributes;
  };
  // Worked through: 0x41ED0000 has mode 0x41ED, with 0x4000 and 0x0080 both set, so 0x80 | 0x10 =
  // 0x90. 0x416D0000 lacks 0x0080 and gains the read-only bit, 0x91. In 0x81A40001 the mode allows
  // writing, but the DOS bit alone is enough for 0x81.
  const Case cases[] = {
      {0x00000000, 0x81},  // no Unix mode: read-only
      {0x00000001, 0x81}, {0x00000002, 0x83}, {0x00000004, 0x85}, {0x00000010, 0x91},
      {0x00000020, 0xA1}, {0x00000027, 0xA7}, {0x81A40000, 0x80},  // -rw-r--r--
      {0x81240000, 0x81},                                          // -r--r--r--
      {0x81A40001, 0x81},  // writable mode, DOS read-only bit
      {0x81A40020, 0xA0}, {0x81A40006, 0x86}, {0x41ED0000, 0x90},  // drwxr-xr-x
      {0x416D0000, 0x91},                                          // dr-xr-xr-x
      {0x41ED0010, 0x90}, {0xA1FF0000, 0x80},  // symbolic link: a plain file here
      {0x00800000, 0x80},                      // the owner-write bit alone
      {0x40000000, 0x91},                      // the directory type alone
  };
  // One archive holds all the cases; entries are added in table order, so entry i belongs to
  // cases[i] in the loop below.
  std::vector<ZipFixtureEntry> entries;
  for (const Case& c : cases) {
    entries.push_back({.name = Numbered("e", entries.size()), .externalAttributes = c.external});
  }
  ZipReader reader;
  ASSERT_TRUE(reader.Open(Write(BuildZip(entries))));
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    ArchiveEntryInfo info = Garbage();
    ASSERT_TRUE(reader.GetEntryInfo(static_cast<std::int32_t>(i), info));
    EXPECT_EQ(info.attributes, cases[i].attributes) << std::hex << cases[i].external;
  }
}

TEST_F(ZipReaderTest, IndexOutsideTheDirectory) {
  ZipReader reader;
  ArchiveEntryInfo info = Garbage();
  // A refused call must leave the caller's record as it was, so this copy is compared after each
  // one.
  const ArchiveEntryInfo untouched = info;
  EXPECT_FALSE(reader.GetEntryInfo(0, info));  // not open
  ASSERT_TRUE(reader.Open(Write(BuildZip({{.name = "a"}, {.name = "b"}}))));
  // With two entries the valid indexes are 0 and 1, so -1 and 2 are the nearest misses on either
  // side, and the INT limits catch arithmetic that would overflow.
  for (std::int32_t index : {-1, 2, 3, INT_MAX, INT_MIN}) {
    EXPECT_FALSE(reader.GetEntryInfo(index, info)) << index;
    EXPECT_TRUE(SameBytes(info, untouched)) << index;
  }
}

TEST_F(ZipReaderTest, PositionsForwardAndRewinds) {
  std::vector<ZipFixtureEntry> entries;
  for (int i = 0; i < 6; ++i) {
    entries.push_back({.name = Numbered("n", static_cast<std::size_t>(i)),
                       .data = FixtureBytes(std::to_string(i))});
  }
  ZipReader reader;
  ASSERT_TRUE(reader.Open(Write(BuildZip(entries))));
  // No CountEntries call comes first, so no records are kept from a count. The order covers
  // skipping ahead (3, 5), going back to the start (0), asking twice for the same entry (4, 4),
  // going back to a middle entry (1), a single step (2) and the last entry (5).
  for (std::int32_t index : {3, 5, 0, 4, 4, 1, 2, 0, 5}) {
    ArchiveEntryInfo info = Garbage();
    ASSERT_TRUE(reader.GetEntryInfo(index, info)) << index;
    // The name comes from the archive, so it proves the right entry was read; entryIndex alone
    // could merely repeat the argument.
    EXPECT_EQ(AnsiText(info.entryName), Numbered("n", static_cast<std::size_t>(index)));
    EXPECT_EQ(info.entryIndex, index);
  }
}

// What unzOpenCurrentFile checks, and the methods beyond it: any mismatch
// makes the entry unreadable, the ones around it stay readable.
TEST_F(ZipReaderTest, UnreadableEntries) {
  // These 13 bytes matter to the cases: the false local sizes 3 and 99 both differ from the true
  // size.
  const ByteBlock data = FixtureBytes("payload bytes");
  struct Case {
    const char* what;
    ZipFixtureEntry bad;
    bool readable;
  };
  // Each local override makes the local header contradict the central directory. Flag 0x0008 says
  // that sizes and CRC follow the data, so zeros in the local header are legitimate there. Flag
  // 0x0001 marks encryption, which stops extraction but not the description of the entry.
  const Case cases[] = {
      {"local signature", {.name = "x", .data = data, .localSignature = 0x04034B51}, false},
      {"local method differs", {.name = "x", .data = data, .method = 0, .localMethod = 8}, false},
      {"local CRC differs", {.name = "x", .data = data, .localCrc = 1}, false},
      {"local compressed size", {.name = "x", .data = data, .localCompressedSize = 3}, false},
      {"local uncompressed size", {.name = "x", .data = data, .localUncompressedSize = 99}, false},
      {"local name length", {.name = "x", .data = data, .localNameLength = 2}, false},
      {"local header offset past the data",
       {.name = "x", .data = data, .localHeaderOffset = 0x7FFFFFF0},
       false},
      {"method 1", {.name = "x", .data = data, .method = 1}, false},
      {"method 9", {.name = "x", .data = data, .method = 9}, false},
      {"method 12 (bzip2)", {.name = "x", .data = data, .method = 12}, false},
      {"method 14", {.name = "x", .data = data, .method = 14}, false},
      {"method 99", {.name = "x", .data = data, .method = 99}, false},
      {"data descriptor: local sizes and CRC not compared",
       {.name = "x",
        .data = data,
        .flags = 0x0008,
        .localCrc = 0,
        .localCompressedSize = 0,
        .localUncompressedSize = 0},
       true},
      {"encrypted entries are described", {.name = "x", .data = data, .flags = 0x0001}, true},
  };
  for (const Case& c : cases) {
    // The entry under test sits at index 1 between two good ones, so effects on its neighbours
    // become visible.
    const ZipFixture zip = BuildZip(
        {{.name = "before", .data = data}, c.bad, {.name = "after", .data = data, .method = 8}});
    ZipReader reader;
    ASSERT_TRUE(reader.Open(Write(zip))) << c.what;
    ArchiveEntryInfo info = Garbage();
    EXPECT_EQ(reader.GetEntryInfo(1, info), c.readable) << c.what;
    // Counting stops at the first unreadable entry: only "before" is counted, although "after"
    // could be read. The declared number stays 3 either way.
    EXPECT_EQ(reader.CountEntries(), c.readable ? 3 : 1) << c.what;
    EXPECT_EQ(reader.DirectoryEntryCount(), 3) << c.what;
    // Asked after the failure at index 1, this shows that a bad entry does not block direct access
    // to a later one.
    ASSERT_TRUE(reader.GetEntryInfo(2, info)) << c.what;
    EXPECT_STREQ(info.entryName, "after") << c.what;
  }
}

TEST_F(ZipReaderTest, UnsupportedMethodFirstCountsNothing) {
  ZipReader reader;
  ASSERT_TRUE(reader.Open(Write(BuildZip({{.name = "a", .data = FixtureBytes("a"), .method = 12},
                                          {.name = "b", .data = FixtureBytes("b")}}))));
  // The archive is open, so the answer is 0 and not -1, and the readable entry b is not counted
  // because it follows the unsupported one.
  EXPECT_EQ(reader.CountEntries(), 0);
  EXPECT_EQ(reader.DirectoryEntryCount(), 2);
}

TEST_F(ZipReaderTest, CountFollowsTheEndRecordAndStopsAtTheFirstBadEntry) {
  const std::vector<ZipFixtureEntry> three = {{.name = "a"}, {.name = "b"}, {.name = "c"}};
  struct Case {
    const char* what;
    ZipFixture zip;
    std::int32_t declared;
    std::int32_t count;
  };
  // Damaging index 2 of four entries leaves a and b before the break and d behind it, so the count
  // is 2 while the end record still declares 4.
  std::vector<ZipFixtureEntry> badThird = three;
  badThird.push_back({.name = "d"});
  badThird[2].localSignature = 0;
  // The count is bounded by both the end record and the directory. With 5 declared, the walk finds
  // no fourth entry and gives 3; with 2 declared, it stops at 2 although a third entry is there.
  const Case cases[] = {
      {"all readable", BuildZip(three), 3, 3},
      {"bad third of four", BuildZip(badThird), 4, 2},
      {"end record declares more", BuildZip(three, {.entriesOnDisk = 5, .totalEntries = 5}), 5, 3},
      {"end record declares fewer", BuildZip(three, {.entriesOnDisk = 2, .totalEntries = 2}), 2, 2},
      {"archive comment", BuildZip(three, {.comment = "product archive"}), 3, 3},
  };
  for (const Case& c : cases) {
    ZipReader reader;
    ASSERT_TRUE(reader.Open(Write(c.zip))) << c.what;
    EXPECT_EQ(reader.DirectoryEntryCount(), c.declared) << c.what;
    EXPECT_EQ(reader.CountEntries(), c.count) << c.what;
    // Counting again, after the walk went past its end, gives the same.
    EXPECT_EQ(reader.CountEntries(), c.count) << c.what;
  }
}

// Names fill at most 259 bytes of entryName: a longer one, or one with a
// zero byte in it, would arrive cut short, so the entry has no record.
TEST_F(ZipReaderTest, NamesThatDoNotFitTheRecord) {
  struct Case {
    AnsiText name;
    bool readable;
  };
  // 259 bytes and the terminating zero are the most that fit, and 260 is the first length refused.
  // The second name is 257 + 2 = 259 bytes, so its two-byte character ends exactly at the limit.
  // The name with a zero byte needs its length of 9 spelled out, or the literal would end after
  // "evil".
  const Case cases[] = {
      {AnsiText(259, 'a'), true},
      {AnsiText(257, 'b') + kJou, true},
      {AnsiText(260, 'c'), false},
      {AnsiText(261, 'd'), false},
      {AnsiText(1000, 'e'), false},
      {AnsiText("evil\0.txt", 9), false},
      {"", true},
  };
  for (const Case& c : cases) {
    ZipReader reader;
    ASSERT_TRUE(reader.Open(
        Write(BuildZip({{.name = c.name, .data = FixtureBytes("x")}, {.name = "next"}}))));
    ArchiveEntryInfo info = Garbage();
    const ArchiveEntryInfo untouched = info;
    ASSERT_EQ(reader.GetEntryInfo(0, info), c.readable) << c.name.size();
    if (c.readable) {
      EXPECT_EQ(AnsiText(info.entryName), c.name);
      EXPECT_EQ(std::strlen(info.entryName), c.name.size());
    } else {
      EXPECT_TRUE(SameBytes(info, untouched)) << c.name.size();
      // The refused name is the first entry, so the count ends at 0, yet the entry after it can
      // still be read by index.
      EXPECT_EQ(reader.CountEntries(), 0);
    }
    EXPECT_TRUE(reader.GetEntryInfo(1, info));
  }
}

// Flag bits 1, 2 and 4 announce modification, access and creation time, stored in that order. The
// 2015 DOS time differs from all three extended times, so it shows which source was used. An
// extended timestamp in the central directory alone is not used.
TEST_F(ZipReaderTest, TimesFromTheLocalExtendedTimestamp) {
  const std::uint32_t dos = DosDateTime(2015, 1, 2, 3, 4, 6);
  const ZipFixture zip = BuildZip({
      {.name = "local",
       .dosDateTime = dos,
       .localExtra = UtExtraBlock(7, {1000000000, 1100000000, 1200000000})},
      {.name = "central only", .dosDateTime = dos, .centralExtra = UtExtraBlock(1, {1000000000})},
  });
  ZipReader reader;
  ASSERT_TRUE(reader.Open(Write(zip)));
  // Joins the two halves of a FILETIME into one count of 100-nanosecond steps, so that times
  // compare as single numbers.
  auto ticks = [](const FILETIME& t) {
    return static_cast<std::uint64_t>(t.dwHighDateTime) << 32 | t.dwLowDateTime;
  };
  // FILETIME counts from 1601 and Unix time from 1970, 11,644,473,600 seconds later; each second
  // has 10,000,000 steps. For 1000000000 this gives 126444736000000000, well within 64 bits.
  auto unix = [](std::uint64_t seconds) { return (seconds + 11644473600u) * 10000000u; };
  ArchiveEntryInfo info = Garbage();
  ASSERT_TRUE(reader.GetEntryInfo(0, info));
  EXPECT_EQ(ticks(info.lastWriteTime), unix(1000000000));
  EXPECT_EQ(ticks(info.lastAccessTime), unix(1100000000));
  EXPECT_EQ(ticks(info.creationTime), unix(1200000000));

  ArchiveEntryInfo central = Garbage();
  ASSERT_TRUE(reader.GetEntryInfo(1, central));
  FILETIME local, expected;
  // The date is in the upper 16 bits and the time in the lower ones. DOS times are local time
  // without a zone, so the expected value goes through the machine's own zone and the test does
  // not depend on where it runs.
  ASSERT_TRUE(DosDateTimeToFileTime(static_cast<WORD>(dos >> 16), static_cast<WORD>(dos), &local));
  ASSERT_TRUE(LocalFileTimeToFileTime(&local, &expected));
  EXPECT_EQ(ticks(central.lastWriteTime), ticks(expected));
  EXPECT_EQ(ticks(central.creationTime), ticks(expected));
}

// CountEntries keeps the records it read for the walk: every index answers
// as a reader that never counted answers it, the unreadable entry and those
// after it included, and the data still comes from the right entry.
TEST_F(ZipReaderTest, CountedRecordsAnswerAsFreshlyReadOnes) {
  const std::uint32_t dos = DosDateTime(2021, 3, 4, 5, 6, 8);
  // The entries differ in what their records must keep: a directory, extended times, encryption, a
  // GBK name with deflated data, a damaged local header and a readable entry behind it.
  const ZipFixture zip = BuildZip({
      {.name = kFolder + "/", .externalAttributes = 0x10, .dosDateTime = dos},
      {.name = "times",
       .data = FixtureBytes("t"),
       .localExtra = UtExtraBlock(3, {1300000000, 1400000000})},
      {.name = "locked", .data = FixtureBytes("secret"), .flags = 0x0001},
      {.name = kFolder + "/" + kJou, .data = FixtureNoise(40000, 7), .method = 8},
      {.name = "damaged", .data = FixtureBytes("d"), .localSignature = 0},
      {.name = "after", .data = FixtureBytes("a"), .dosDateTime = dos},
  });
  const AnsiText path = Write(zip);
  ZipReader counting;
  ASSERT_TRUE(counting.Open(path));
  // Entries 0 to 3 are counted, the encrypted one included; the walk ends at the damaged entry 4
  // and never counts entry 5.
  ASSERT_EQ(counting.CountEntries(), 4);
  // Indexes 4 and 5 lie at and beyond the point where counting stopped; 3 and 1 then go back to
  // counted entries.
  for (std::int32_t index : {0, 1, 2, 3, 4, 5, 3, 1}) {
    // A new reader for each index, so the expected record owes nothing to earlier calls.
    ZipReader fresh;
    ASSERT_TRUE(fresh.Open(path));
    ArchiveEntryInfo expected = Garbage();
    ArchiveEntryInfo info = Garbage();
    const bool readable = fresh.GetEntryInfo(index, expected);
    EXPECT_EQ(counting.GetEntryInfo(index, info), readable) << index;
    EXPECT_EQ(readable, index != 4) << index;
    if (readable) {
      EXPECT_TRUE(SameBytes(info, expected)) << index;
    }
  }
  // Data after counting: the entry asked for, and the encrypted one refused.
  const AnsiText target = scratch / "out.bin";
  // A record kept in memory says nothing about where minizip stands in the archive, so extraction
  // has to reach entry 3 itself; the wrong position would yield other data.
  ASSERT_TRUE(ExtractEntry(counting, 3, target));
  EXPECT_EQ(ReadFixtureFile(target), FixtureNoise(40000, 7));
  EXPECT_FALSE(ExtractEntry(counting, 2, scratch / "locked.bin"));
  ASSERT_TRUE(ExtractEntry(counting, 1, scratch / "times.bin"));
  EXPECT_EQ(ReadFixtureFile(scratch / "times.bin"), FixtureBytes("t"));
}

// Past the 1,024 records that CountEntries keeps, entries are read from the
// archive again, forward from where minizip stands or after a rewind: the
// same records, the damaged entry past the limit still unreadable, and the
// data of the entry asked for.
TEST_F(ZipReaderTest, EntriesPastTheKeptRecordsAnswerAsFreshlyReadOnes) {
  // Beyond the 1,024 kept records but before the last of the 1,030 entries, so there are readable
  // entries on both sides of it past the limit.
  constexpr std::int32_t kDamaged = 1027;
  std::vector<ZipFixtureEntry> entries;
  for (std::size_t i = 0; i < 1030; ++i) {
    // The data names its own entry, so extracting the wrong one cannot go unnoticed.
    entries.push_back({.name = Numbered("e", i), .data = FixtureBytes(Numbered("data ", i))});
  }
  entries[kDamaged].localSignature = 0;
  const AnsiText path = Write(BuildZip(entries));
  ZipReader counting;
  ASSERT_TRUE(counting.Open(path));
  // Entries 0 to 1026 are readable, so the count is 1027: counting goes on past the limit on kept
  // records.
  ASSERT_EQ(counting.CountEntries(), kDamaged);
  ZipReader fresh;
  ASSERT_TRUE(fresh.Open(path));
  // 1023 is the last kept record and 1024 the first that is not. After the damaged 1027 and its
  // successor, the second 1024 asks for going back, 3 is a kept record again, and 1029 is the last
  // entry.
  for (std::int32_t index : {0, 1022, 1023, 1024, 1025, 1026, 1027, 1028, 1024, 3, 1029}) {
    ArchiveEntryInfo expected = Garbage();
    ArchiveEntryInfo info = Garbage();
    const bool readable = fresh.GetEntryInfo(index, expected);
    EXPECT_EQ(readable, index != kDamaged) << index;
    EXPECT_EQ(counting.GetEntryInfo(index, info), readable) << index;
    if (readable) {
      EXPECT_TRUE(SameBytes(info, expected)) << index;
    }
  }
  // Alternates between entries with and without a kept record, and 1025 after 1026 also needs a
  // move backwards in the archive.
  for (std::int32_t index : {1026, 1, 1025, 1029}) {
    const AnsiText target = scratch / Numbered("out", static_cast<std::size_t>(index));
    ASSERT_TRUE(ExtractEntry(counting, index, target)) << index;
    EXPECT_EQ(ReadFixtureFile(target),
              FixtureBytes(Numbered("data ", static_cast<std::size_t>(index))))
        << index;
  }
}

}  // namespace
