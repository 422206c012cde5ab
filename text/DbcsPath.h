#pragma once
// The double-byte character rules of 8-bit paths: where a character starts
// and ends, which character ends a text, the split into components and the
// 260-byte limit of the ANSI file functions.
//
// Two lead-byte rules, named by where the text goes:
// - CodePageRule::kFixedGbk, for texts this system reads as GBK whatever the
//   process code page (the form's texts, PathText's searches): any byte of
//   0x80 or above starts a two-byte character. GBK's lead bytes are 0x81 to
//   0xFE; 0x80 and 0xFF, which valid GBK never holds, count as leads too.
// - CodePageRule::kCodePage936, for paths that go to the file system: the
//   lead bytes of code page 936 (0x81 to 0xFE, what IsDBCSLeadByteEx(936)
//   reports), the bytes the conversion to UTF-16 with code page 936 reads as
//   the first of a pair. It holds in every process, whatever its ANSI code
//   page: the paths are GBK and cross to the wide file functions converted
//   from 936 (0x80 alone is the euro sign there).
// Under either rule a lead byte at the very end of a text is a character of
// its own, and a second byte is never taken for "\" or "/" on its own: the
// second byte 0x5C of "\x81\x5C" (乗) is no backslash.
//
// Two end rules, named by what they look at:
// - LastByteIs: the last BYTE only, where the path functions' own contract
//   looks at bytes (EnsureTrailingBackslash): "\x81\x5C" ends in a backslash.
// - LastCharacterIs: the last CHARACTER by a lead-byte rule, the decided rule
//   of the reader's "ends in a backslash" and of the directory walk's parent
//   search: "\x81\x5C" ends in 乗, not in a backslash.

#include <cstddef>
#include <vector>

#include "text/ByteBlock.h"

enum class CodePageRule {
  kFixedGbk,     // a byte of 0x80 or above leads, in every process
  kCodePage936,  // 0x81 to 0xFE: code page 936's lead bytes, in every process
};

// Whether byte starts a two-byte character under rule.
bool IsLeadByte(unsigned char byte, CodePageRule rule);

// Length in bytes (1 or 2) of the character that starts at position at
// (< text.size()): 2 for a lead byte with a byte after it.
std::size_t CharacterLength(const AnsiText& text, std::size_t at, CodePageRule rule);

// Last-byte rule: true when text is not empty and its last byte is byte.
bool LastByteIs(const AnsiText& text, char byte);

// Last-character rule: true when the last character of text, scanning from
// the first byte, is the single byte character.
bool LastCharacterIs(const AnsiText& text, char character, CodePageRule rule);

// The position of the last single-byte character `character` that starts
// before position end (characters found scanning text from its first byte);
// AnsiText::npos when there is none.
std::size_t LastCharacterBefore(const AnsiText& text, std::size_t end, char character,
                                CodePageRule rule);

// Whether the run after the last separator goes into the result when it is
// empty (the text ends in a separator, or is empty).
enum class FinalEmptyRun { kKept, kDropped };

// The runs of text between separator characters found at character
// boundaries; inner empty runs are kept.
std::vector<AnsiText> SplitAtCharacter(const AnsiText& text, char separator, CodePageRule rule,
                                       FinalEmptyRun finalEmptyRun);

// Paths are kept to fewer GBK bytes than this (MAX_PATH), the limit of the
// ANSI file functions of a Chinese Windows, in every process: a path that
// fits there fits everywhere, and the same product installs into the same
// directories on every code page.
inline constexpr std::size_t kAnsiPathLimit = 260;

// True for a path of kAnsiPathLimit bytes or more: one the A functions would
// refuse or cut.
bool ReachesAnsiPathLimit(const AnsiText& path);
