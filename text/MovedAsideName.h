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

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "text/ByteBlock.h"

// The fixed part of every suffix.
inline constexpr char kMovedAsideMark[] = ".~replaced-";
// The digits after it, and the whole suffix's length in characters.
inline constexpr std::size_t kMovedAsideDigits = 8;
inline constexpr std::size_t kMovedAsideSuffixLength = sizeof kMovedAsideMark - 1 + kMovedAsideDigits;

// How many tags a move tries, the run's and the ones just after it, before
// it fails: each name is taken only by a file that bears one of them.
inline constexpr std::uint32_t kMovedAsideNamesTried = 16;

// kMovedAsideMark followed by tag as eight lower-case hexadecimal digits.
inline AnsiText MovedAsideSuffix(std::uint32_t tag) {
  static constexpr char kDigits[] = "0123456789abcdef";
  AnsiText suffix(kMovedAsideMark);
  for (int shift = 28; shift >= 0; shift -= 4)
    suffix += kDigits[(tag >> shift) & 0xF];
  return suffix;
}

// True when name (one path component, GBK or UTF-16) ends in a suffix of
// that form: the mark and eight lower-case hexadecimal digits after a name
// of at least one character. The suffix is ASCII and its first byte, the
// dot, is never a GBK trail byte, so the test on bytes is the test on
// characters. Only a name that a record or a journal lists is
// ever taken for a moved-aside original; this is the second condition of
// every deletion of a leftover folder's tree, and of the uninstaller's
// leftover finisher, which deletes nothing of another form.
template <typename Char>
bool IsMovedAsideName(std::basic_string_view<Char> name) {
  constexpr std::size_t kMark = sizeof kMovedAsideMark - 1;
  constexpr std::size_t kDigitCount = kMovedAsideDigits;
  if (name.size() <= kMark + kDigitCount)
    return false;
  const std::basic_string_view<Char> suffix = name.substr(name.size() - kMark - kDigitCount);
  for (std::size_t i = 0; i < kMark; ++i) {
    if (suffix[i] != static_cast<Char>(kMovedAsideMark[i]))
      return false;
  }
  for (const Char digit : suffix.substr(kMark)) {
    if (!((digit >= '0' && digit <= '9') || (digit >= 'a' && digit <= 'f')))
      return false;
  }
  return true;
}
