/*
 * Turns an entry's MS-DOS stamp and its local extra field into three UTC FILETIMEs. ReadEntryTimes
 * first gives all three the DOS time, then lets the extra field's Unix times replace them one by
 * one, each through UnixTimeToFileTime and its calendar arithmetic. A time that cannot be read or
 * converted leaves the earlier value standing.
 */
#include "archive/EntryTimes.h"

#include <cstddef>

namespace {

constexpr std::uint16_t kExtendedTimestampTag = 0x5455;  // bytes 0x55 0x54, "UT"
constexpr std::int64_t kSecondsPerDay = 86400;

std::uint32_t Le16(const ByteBlock& bytes, std::size_t at) {
  return static_cast<std::uint32_t>(bytes[at] | bytes[at + 1] << 8);
}

std::uint32_t Le32(const ByteBlock& bytes, std::size_t at) {
  return Le16(bytes, at) | Le16(bytes, at + 2) << 16;
}

// Days since 1970-01-01 to a proleptic Gregorian date (civil-from-days).
void DateFromDays(std::int64_t days, WORD& year, WORD& month, WORD& day) {
  // Counts from 0000-03-01 instead, so that a leap day ends its year. Day 0 becomes 719468: era 4,
  // year 369 of it, day 306, month index 10, hence 1970-01-01.
  days += 719468;
  const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  const std::int64_t dayOfEra = days - era * 146097;
  const std::int64_t yearOfEra =
      (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  const std::int64_t monthIndex = (5 * dayOfYear + 2) / 153;
  const std::int64_t monthNumber = monthIndex < 10 ? monthIndex + 3 : monthIndex - 9;
  year = static_cast<WORD>(yearOfEra + era * 400 + (monthNumber <= 2 ? 1 : 0));
  month = static_cast<WORD>(monthNumber);
  day = static_cast<WORD>(dayOfYear - (153 * monthIndex + 2) / 5 + 1);
}

}  // namespace

bool UnixTimeToFileTime(std::int32_t unixTime, FILETIME& fileTime) {
  std::int64_t days = unixTime / kSecondsPerDay;
  std::int64_t seconds = unixTime % kSecondsPerDay;
  // Division truncates toward zero, so times before 1970 borrow a day: -1 becomes day -1, second
  // 86399, which is 1969-12-31 23:59:59.
  if (seconds < 0) {
    seconds += kSecondsPerDay;
    --days;
  }
  SYSTEMTIME calendar{};
  DateFromDays(days, calendar.wYear, calendar.wMonth, calendar.wDay);
  calendar.wHour = static_cast<WORD>(seconds / 3600);
  calendar.wMinute = static_cast<WORD>(seconds / 60 % 60);
  calendar.wSecond = static_cast<WORD>(seconds % 60);
  calendar.wMilliseconds = 0;
  return SystemTimeToFileTime(&calendar, &fileTime) != FALSE;
}

EntryTimes ReadEntryTimes(std::uint32_t dosDateTime, const ByteBlock& localExtra) {
  EntryTimes times{};
  FILETIME local{};
  FILETIME utc{};
  if (DosDateTimeToFileTime(static_cast<WORD>(dosDateTime >> 16), static_cast<WORD>(dosDateTime),
                            &local) &&
      LocalFileTimeToFileTime(&local, &utc)) {
    times.lastAccessTime = utc;
    times.creationTime = utc;
    times.lastWriteTime = utc;
  }

  const std::size_t length = localExtra.size();
  // The strict bound keeps the four header bytes and the flags byte at offset + 4 readable; an
  // empty field skips the loop.
  for (std::size_t offset = 0; offset + 4 < length;) {
    if (Le16(localExtra, offset) != kExtendedTimestampTag) {
      offset += 4 + Le16(localExtra, offset + 2);
      continue;
    }
    const std::uint8_t flags = localExtra[offset + 4];
    FILETIME* const targets[] = {&times.lastWriteTime, &times.lastAccessTime, &times.creationTime};
    std::size_t at = offset + 5;
    for (int bit = 0; bit < 3; ++bit) {
      if ((flags & (1u << bit)) == 0) {
        continue;
      }
      if (at + 4 <= length) {
        FILETIME converted;
        if (UnixTimeToFileTime(static_cast<std::int32_t>(Le32(localExtra, at)), converted)) {
          *targets[bit] = converted;
        }
      }
      // Steps on even when the conversion failed, so that the next flagged time is read from its
      // own place.
      at += 4;
    }
    break;
  }
  return times;
}
