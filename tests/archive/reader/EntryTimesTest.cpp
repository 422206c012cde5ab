/*
 * Checks how archive timestamps become FILETIMEs: Unix seconds directly, MS-DOS times through the
 * local zone, and extra-field times that replace the MS-DOS one field by field. The helpers
 * flatten a FILETIME to one 64-bit tick count, so expected values come from plain integer
 * arithmetic and not from the calendar conversion being tested.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "archive/EntryTimes.h"
#include "tests/support/ZipFixture.h"

namespace {

constexpr std::uint64_t kTicksPerSecond = 10000000;
constexpr std::uint64_t kUnixEpochSeconds = 11644473600;  // 1601-01-01 to 1970-01-01

std::uint64_t Ticks(const FILETIME& time) {
  // The high half is widened before the shift; shifting a 32-bit DWORD by 32 would be undefined.
  return static_cast<std::uint64_t>(time.dwHighDateTime) << 32 | time.dwLowDateTime;
}

// The FILETIME of a Unix time by plain arithmetic, to check the calendar way.
std::uint64_t UnixTicks(std::int64_t unixTime) {
  // The sum is signed so that times before 1970 work: -1 gives 11644473599 seconds. Even the
  // lowest 32-bit time stays positive, so the cast to unsigned loses nothing.
  return static_cast<std::uint64_t>(unixTime + static_cast<std::int64_t>(kUnixEpochSeconds)) *
         kTicksPerSecond;
}

SYSTEMTIME LocalCalendar(const FILETIME& utc) {
  FILETIME local;
  SYSTEMTIME calendar{};
  EXPECT_TRUE(FileTimeToLocalFileTime(&utc, &local));
  EXPECT_TRUE(FileTimeToSystemTime(&local, &calendar));
  return calendar;
}

TEST(UnixTimeToFileTimeTest, WholeSignedRange) {
  // The values straddle day boundaries on both sides of 1970: 86399 and 86400, -86400 and -86401.
  // The minimum is written as a subtraction because 2147483648 does not fit an int.
  const std::int32_t cases[] = {
      0,          1,          59, 86399,  86400,  951782400 /* 2000-02-29 */,
      1600000000, 2147483647, -1, -86400, -86401, -2147483647 - 1};
  for (std::int32_t unixTime : cases) {
    // The filler makes a half that the conversion leaves unwritten show up in the comparison.
    FILETIME time{0xCCCCCCCC, 0xCCCCCCCC};
    ASSERT_TRUE(UnixTimeToFileTime(unixTime, time)) << unixTime;
    EXPECT_EQ(Ticks(time), UnixTicks(unixTime)) << unixTime;
  }
}

// An MS-DOS time is the wall clock where the archive was made: the file
// shows the same wall clock here, whatever this machine's zone.
TEST(EntryTimesTest, DosTimeIsLocalTime) {
  // The second is even because MS-DOS times count in steps of two seconds.
  const EntryTimes times = ReadEntryTimes(DosDateTime(2021, 3, 4, 12, 0, 30), {});
  const SYSTEMTIME shown = LocalCalendar(times.lastWriteTime);
  EXPECT_EQ(shown.wYear, 2021);
  EXPECT_EQ(shown.wMonth, 3);
  EXPECT_EQ(shown.wDay, 4);
  EXPECT_EQ(shown.wHour, 12);
  EXPECT_EQ(shown.wMinute, 0);
  EXPECT_EQ(shown.wSecond, 30);
  EXPECT_EQ(Ticks(times.creationTime), Ticks(times.lastWriteTime));
  EXPECT_EQ(Ticks(times.lastAccessTime), Ticks(times.lastWriteTime));

  // The conversion from local time is the zone's offset, not the identity
  // (the test runs in a zone east of UTC, see CMakeLists.txt).
  TIME_ZONE_INFORMATION zone;
  GetTimeZoneInformation(&zone);
  EXPECT_NE(zone.Bias, 0) << "run through CTest, which sets TZ=Asia/Shanghai";
  FILETIME naive;
  // The date is the high word and the time the low word. This result reads the wall clock as if it
  // were UTC.
  ASSERT_TRUE(DosDateTimeToFileTime(static_cast<WORD>(DosDateTime(2021, 3, 4, 12, 0, 30) >> 16),
                                    static_cast<WORD>(DosDateTime(2021, 3, 4, 12, 0, 30)), &naive));
  // Bias is UTC minus local time in minutes, hence the sign change: at UTC+8 it is -480, and the
  // shift is 288000000000 ticks.
  const std::int64_t shift = static_cast<std::int64_t>(Ticks(naive) - Ticks(times.lastWriteTime));
  EXPECT_EQ(shift, -static_cast<std::int64_t>(zone.Bias) * 60 * 10000000);
}

// DOS dates DosDateTimeToFileTime refuses leave the zero FILETIME, which
// SetFileTime takes as "unchanged".
TEST(EntryTimesTest, RejectedDosDateGivesZeroTimes) {
  const std::uint32_t cases[] = {
      0,                                  // month 0, day 0
      DosDateTime(2020, 13, 1, 0, 0, 0),  // month 13
      DosDateTime(2020, 1, 1, 25, 0, 0),  // hour 25
  };
  for (std::uint32_t dos : cases) {
    const EntryTimes times = ReadEntryTimes(dos, {});
    EXPECT_EQ(Ticks(times.lastWriteTime), 0u) << std::hex << dos;
    EXPECT_EQ(Ticks(times.lastAccessTime), 0u) << std::hex << dos;
    EXPECT_EQ(Ticks(times.creationTime), 0u) << std::hex << dos;
  }
}

TEST(EntryTimesTest, ExtendedTimestampBlocks) {
  const std::uint32_t dos = DosDateTime(2010, 6, 7, 8, 9, 10);
  // The fallback comes from the reader itself, so the table tests only which times get replaced.
  const std::uint64_t d = Ticks(ReadEntryTimes(dos, {}).lastWriteTime);
  const std::uint32_t t1 = 1500000000, t2 = 1600000000, t3 = 1700000000;
  const std::uint64_t u1 = UnixTicks(t1), u2 = UnixTicks(t2), u3 = UnixTicks(t3);
  struct Case {
    const char* what;
    ByteBlock extra;
    std::uint64_t write, access, creation;
  };
  const ByteBlock ntfs = ExtraBlock(0x000A, ByteBlock(32, 0x11));
  ByteBlock cut = UtExtraBlock(7, {t1, t2, t3});
  // The header keeps its declared length. Six bytes take all of t3 and half of t2, so only t1 can
  // still be read.
  cut.resize(cut.size() - 6);  // the last time gone, the second half there
  ByteBlock exactFour = UtExtraBlock(1, {t1});
  exactFour.resize(4);
  // Flag bits 1, 2 and 4 select write, access and creation. Only flagged times are stored, packed
  // in that order, so flags 5 puts t2 into creation. Unflagged times keep the MS-DOS value.
  const Case cases[] = {
      {"no extra field", {}, d, d, d},
      {"write only", UtExtraBlock(1, {t1}), u1, d, d},
      {"all three in order write, access, creation", UtExtraBlock(7, {t1, t2, t3}), u1, u2, u3},
      {"write and creation", UtExtraBlock(5, {t1, t2}), u1, d, u2},
      {"access only", UtExtraBlock(2, {t1}), d, u1, d},
      {"flags without times", UtExtraBlock(0, {}), d, d, d},
      {"after another block", Concat({ntfs, UtExtraBlock(3, {t1, t2})}), u1, u2, d},
      {"first block wins", Concat({UtExtraBlock(1, {t1}), UtExtraBlock(1, {t2})}), u1, d, d},
      {"time outside the field", cut, u1, d, d},
      {"flags byte only", UtExtraBlock(1, {}), d, d, d},
      {"four bytes are no block", exactFour, d, d, d},
      {"other block claiming more than the field",
       ByteBlock{0x75, 0x70, 0xFF, 0x7F, 0x55, 0x54, 0x05, 0x00, 0x01, 1, 2, 3, 4}, d, d, d},
      {"tag bytes reversed", ExtraBlock(0x5554, ByteBlock{1, 1, 2, 3, 4}), d, d, d},
      {"negative time", UtExtraBlock(1, {0xFFFFFFFFu}), UnixTicks(-1), d, d},
  };
  for (const Case& c : cases) {
    const EntryTimes times = ReadEntryTimes(dos, c.extra);
    EXPECT_EQ(Ticks(times.lastWriteTime), c.write) << c.what;
    EXPECT_EQ(Ticks(times.lastAccessTime), c.access) << c.what;
    EXPECT_EQ(Ticks(times.creationTime), c.creation) << c.what;
  }
}

}  // namespace
