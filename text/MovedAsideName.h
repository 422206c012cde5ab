#pragma once
// The name under which an installation keeps a file's original while it
// writes the replacement (a rename in the same folder): one rule for the
// extraction, which moves files aside and back, and for the journal and the
// record, which name what a run moved aside.
//
// The name is the file's own followed by a suffix of the run's, so that it
// is none that an existing file has: "NorvaneCore.dll" waits as
// "NorvaneCore.dll.~replaced-3fa2c1d0". A name that is taken (a file of the
// user's, or of another run) is never written over: the rename fails and
// the next tag is tried. Which copies are originals only the journal of the
// run that made them says; no name is ever taken as one by its form.

#include <cstdint>

#include "text/ByteBlock.h"

// The fixed part of every suffix.
inline constexpr char kMovedAsideMark[] = ".~replaced-";

// kMovedAsideMark followed by tag as eight lower-case hexadecimal digits.
inline AnsiText MovedAsideSuffix(std::uint32_t tag) {
  static constexpr char kDigits[] = "0123456789abcdef";
  AnsiText suffix(kMovedAsideMark);
  for (int shift = 28; shift >= 0; shift -= 4)
    suffix += kDigits[(tag >> shift) & 0xF];
  return suffix;
}
