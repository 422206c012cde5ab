#pragma once
// The three times of an archive entry: its MS-DOS date and time, overridden
// by the Info-ZIP extended timestamp ("UT") of the local extra field.

#include <windows.h>

#include <cstdint>

#include "text/ByteBlock.h"

struct EntryTimes {
  FILETIME lastAccessTime;  // UTC
  FILETIME creationTime;    // UTC
  FILETIME lastWriteTime;   // UTC
};

// dosDateTime: the date in the upper 16 bits, the time in the lower 16 bits,
// as local time of the machine that made the archive; it is read as local
// time of this machine and converted to UTC. A date or time that
// DosDateTimeToFileTime rejects gives the zero FILETIME, which SetFileTime
// takes as "leave this time unchanged".
//
// localExtra: the local header's extra field. At the first block tagged
// "UT" (bytes 0x55 0x54) its flags byte selects the Unix times that follow
// (bit 0 last write, bit 1 last access, bit 2 creation, in that order); each
// replaces its time when its four bytes lie inside the field. The times are
// signed 32-bit seconds from 1970-01-01 00:00 UTC (1901 to 2038).
EntryTimes ReadEntryTimes(std::uint32_t dosDateTime, const ByteBlock& localExtra);

// A signed Unix time as a FILETIME, through its UTC calendar form; false
// when the platform refuses the calendar time.
bool UnixTimeToFileTime(std::int32_t unixTime, FILETIME& fileTime);
