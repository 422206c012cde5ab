// The fixture builder's archives as minizip itself reads them, so that the
// reader's tests stand on honest archives where they mean to.
#include <gtest/gtest.h>
#include <unzip.h>

#include <string>

#include "tests/support/ZipFixture.h"

namespace {

TEST(ZipFixtureTest, MinizipReadsStoredAndDeflatedEntries) {
  const ByteBlock text = FixtureBytes("fixture text, fixture text, fixture text");
  const ByteBlock noise = FixtureNoise(70000);
  const ZipFixture zip = BuildZip(
      {
          {.name = "dir/", .externalAttributes = 0x10},
          {.name = "dir/a.txt",
           .data = text,
           .method = 8,
           .externalAttributes = 0x20,
           .dosDateTime = DosDateTime(2020, 5, 17, 12, 30, 44)},
          {.name = "dir/noise.bin", .data = noise, .method = 0},
      },
      {.comment = "note"});
  ASSERT_TRUE(WriteFixtureFile("fixture_basic.zip", zip.bytes));
  EXPECT_EQ(ReadFixtureFile("fixture_basic.zip"), zip.bytes);

  unzFile file = unzOpen("fixture_basic.zip");
  ASSERT_NE(file, nullptr);
  unz_global_info global{};
  ASSERT_EQ(unzGetGlobalInfo(file, &global), UNZ_OK);
  EXPECT_EQ(global.number_entry, 3u);
  EXPECT_EQ(global.size_comment, 4u);

  // The null entry stands for the directory, which must read as zero bytes.
  const ByteBlock* expected[] = {nullptr, &text, &noise};
  const char* names[] = {"dir/", "dir/a.txt", "dir/noise.bin"};
  ASSERT_EQ(unzGoToFirstFile(file), UNZ_OK);
  for (int i = 0; i < 3; ++i) {
    unz_file_info info{};
    char name[64];
    ASSERT_EQ(unzGetCurrentFileInfo(file, &info, name, sizeof name, nullptr, 0, nullptr, 0),
              UNZ_OK);
    EXPECT_STREQ(name, names[i]);
    ASSERT_EQ(unzOpenCurrentFile(file), UNZ_OK) << names[i];
    // Larger than the biggest entry (70000 bytes), so one read takes a whole entry and surplus
    // bytes would show up in the comparison.
    ByteBlock got(80000, 0xCC);
    const int read = unzReadCurrentFile(file, got.data(), static_cast<unsigned>(got.size()));
    ASSERT_GE(read, 0);
    got.resize(static_cast<std::size_t>(read));
    EXPECT_EQ(got, expected[i] != nullptr ? *expected[i] : ByteBlock{});
    // Once an entry has been read to its end, minizip reports a CRC mismatch here, so this checks
    // the stored CRC as well.
    EXPECT_EQ(unzCloseCurrentFile(file), UNZ_OK);
    if (i == 1) {
      EXPECT_EQ(info.dosDate, DosDateTime(2020, 5, 17, 12, 30, 44));
      EXPECT_EQ(info.external_fa, 0x20u);
    }
    // No step after the last entry: the check below the loop takes it and expects the end of the
    // list.
    if (i < 2) {
      ASSERT_EQ(unzGoToNextFile(file), UNZ_OK);
    }
  }
  EXPECT_EQ(unzGoToNextFile(file), UNZ_END_OF_LIST_OF_FILE);
  unzClose(file);
  std::remove("fixture_basic.zip");
}

// Sets header fields to values that contradict the data and looks for them at their fixed offsets,
// which shows that an override changes its own field and leaves the layout alone.
TEST(ZipFixtureTest, OverridesReachTheBytes) {
  const ZipFixture zip = BuildZip(
      {
          {.name = "a.bin",
           .data = FixtureBytes("abc"),
           .crc = 0x11223344,
           .localNameLength = 9,
           .localSignature = 0x01020304,
           .localMethod = 12},
      },
      {.entriesOnDisk = 7, .totalEntries = 5, .trailingBytes = FixtureBytes("zz")});
  const ByteBlock& b = zip.bytes;
  // Zip fields are little-endian: the bytes 04 03 02 01 read as 0x01020304.
  auto le32 = [&](std::size_t at) {
    return static_cast<std::uint32_t>(b[at] | b[at + 1] << 8 | b[at + 2] << 16 | b[at + 3] << 24);
  };
  auto le16 = [&](std::size_t at) { return static_cast<std::uint16_t>(b[at] | b[at + 1] << 8); };
  // The local header starts at 0, with the method at 8, the CRC at 14 and the name length at 26.
  EXPECT_EQ(le32(0), 0x01020304u);
  EXPECT_EQ(le16(8), 12);
  EXPECT_EQ(le32(14), 0x11223344u);
  EXPECT_EQ(le16(26), 9);
  EXPECT_EQ(le16(zip.centralRecordOffsets[0] + 10), 0);  // central method stays true
  // Unlike the local method, the CRC override lands in both headers.
  EXPECT_EQ(le32(zip.centralRecordOffsets[0] + 16), 0x11223344u);
  EXPECT_EQ(le32(zip.endRecordOffset), 0x06054B50u);
  EXPECT_EQ(le16(zip.endRecordOffset + 8), 7);
  EXPECT_EQ(le16(zip.endRecordOffset + 10), 5);
  // The end record is 22 bytes without a comment, followed by the two trailing bytes "zz".
  EXPECT_EQ(b.size(), zip.endRecordOffset + 22 + 2);
  // 30 bytes of fixed local header plus the 5 bytes of "a.bin": the data follows the real name,
  // not the declared length of 9.
  EXPECT_EQ(zip.dataOffsets[0], 30u + 5u);
}

}  // namespace
