/*
 * Checks the conversions between GBK or another code page and UTF-16, where wide text travels
 * either as a block of bytes or as a std::wstring. The block functions stop at the first zero unit
 * and replace what they cannot express, whereas the exact ones refuse it and leave their output
 * empty. Several expectations rest on the process running with code page 936. The two helpers
 * below spell out the byte blocks that the tables compare.
 */
#include "text/TextConversion.h"

#include <gtest/gtest.h>

namespace {

// Takes int so that character literals and values such as 0xE9 can share a list without a cast in
// every row. Just the low eight bits are kept.
ByteBlock Bytes(std::initializer_list<int> values) {
  ByteBlock block;
  for (int v : values) {
    block.push_back(static_cast<std::uint8_t>(v));
  }
  return block;
}

// Writes each unit low byte first, as Windows stores UTF-16: 0x5B89 becomes 0x89 0x5B. A value
// above 0xFFFF does not fit, so a supplementary character has to be given as two surrogates.
ByteBlock Units(std::initializer_list<unsigned> units) {
  ByteBlock block;
  for (unsigned u : units) {
    block.push_back(static_cast<std::uint8_t>(u & 0xFF));
    block.push_back(static_cast<std::uint8_t>(u >> 8));
  }
  return block;
}

// 乘 is U+4E58 (0xB3 0xCB); 乗 is U+4E57, 0x81 0x5C in GBK: its second byte is
// a backslash.
const AnsiText kGbkWithBackslashByte = "\x81\x5C";
const AnsiText kAnZhuang = "\xB0\xB2\xD7\xB0";  // 安装, U+5B89 U+88C5

}  // namespace

// Empty text gives an empty block, not a lone zero unit. Other text ends in exactly one zero unit.
TEST(TextToWide, Table) {
  struct Case {
    const char* what;
    AnsiText text;
    ByteBlock expected;
  } cases[] = {
      {"empty", "", {}},
      {"abc: three units and a zero unit", "abc", Units({'a', 'b', 'c', 0})},
      {"GBK pair", kAnZhuang, Units({0x5B89, 0x88C5, 0})},
      {"second byte 0x5C", kGbkWithBackslashByte + "\\x", Units({0x4E57, '\\', 'x', 0})},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TextToWide(c.text), c.expected) << c.what;
  }
}

TEST(TextToWide, UsesGbkWhateverTheProcessCodePage) {
  // AnsiToWide with code page 936 and TextToWide agree; 1252 reads the same
  // bytes as two Latin letters each.
  EXPECT_EQ(AnsiToWide(ByteBlock(kAnZhuang.begin(), kAnZhuang.end()), 936), TextToWide(kAnZhuang));
  // In code page 936 the byte 0xE9 is a lead byte and no character by itself, so this result shows
  // that the code page argument is obeyed.
  EXPECT_EQ(AnsiToWide(Bytes({0xE9}), 1252), Units({0x00E9, 0}));
}

// The zero unit at the end is written whether or not the source had a terminator. A source that
// starts with its terminator counts as empty and gives no unit at all.
TEST(AnsiToWide, Table) {
  struct Case {
    const char* what;
    ByteBlock bytes;
    ByteBlock expected;
  } cases[] = {
      {"empty block", {}, {}},
      {"only a zero byte", Bytes({0}), {}},
      {"zero byte in the middle stops the text", Bytes({'a', 'b', 0, 'c'}), Units({'a', 'b', 0})},
      {"with terminator", Bytes({'a', 0}), Units({'a', 0})},
      {"without terminator", Bytes({'a', 'b'}), Units({'a', 'b', 0})},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(AnsiToWide(c.bytes, 936), c.expected) << c.what;
  }
}

// A caller cannot tell this failure from empty text, since both give an empty block.
TEST(AnsiToWide, UnsupportedCodePageGivesEmptyBlock) {
  EXPECT_TRUE(AnsiToWide(Bytes({'a'}), 12345).empty());
}

TEST(WideToText, Table) {
  struct Case {
    const char* what;
    ByteBlock block;
    AnsiText expected;
  } cases[] = {
      {"empty block", {}, ""},
      {"first unit is zero", Units({0, 'a', 0}), ""},
      {"without terminator: the whole block", Units({'a', 'b'}), "ab"},
      {"with terminator", Units({'a', 'b', 0}), "ab"},
      {"stops at the first zero unit", Units({'a', 0, 'b', 0}), "a"},
      {"trailing odd byte ignored", Bytes({'a', 0, 'b'}), "a"},
      {"GBK", Units({0x5B89, 0x88C5, 0}), kAnZhuang},
      {"second byte 0x5C", Units({0x4E57}), kGbkWithBackslashByte},
      {"not in GBK: default character", Units({0x0E01}), "?"},
      // Best fit would write the GBK letter U+0101 (0xA8 0xA1) for U+0100.
      {"no best-fit look-alike", Units({'C', ':', '\\', 0x0100}), "C:\\?"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WideToText(c.block), c.expected) << c.what;
  }
}

TEST(WideToAnsi, DefaultsToTheProcessCodePage) {
  // The bench runs with code page 936, so the process code page is GBK.
  EXPECT_EQ(WideToAnsi(Units({0x5B89, 0x88C5, 0})), kAnZhuang);
  // The same letter takes two bytes in GBK, 0xA8 0xA6, so the single byte proves that 1252 was
  // used.
  EXPECT_EQ(WideToAnsi(Units({0x00E9, 0}), 1252), "\xE9");
  EXPECT_EQ(WideToAnsi(Units({'a', 0}), 12345), "");
}

// The terminator is added only when some text is left: a block that starts with a zero unit stays
// empty even when a terminator is asked for. The search must go by whole units, because 00 01 61
// 00 holds U+0100 and "a" and no zero unit.
TEST(WideTrimAtNul, Table) {
  struct Case {
    const char* what;
    ByteBlock block;
    bool addTerminator;
    ByteBlock expected;
  } cases[] = {
      {"empty", {}, false, {}},
      {"one byte", Bytes({'a'}), true, {}},
      {"7 bytes without a zero unit: first 6", Bytes({'a', 0, 'b', 0, 'c', 0, 'd'}), false,
       Bytes({'a', 0, 'b', 0, 'c', 0})},
      {"first unit zero", Units({0, 'a'}), true, {}},
      {"cut at the first zero unit", Units({'a', 0, 'b'}), false, Units({'a'})},
      {"terminator added", Units({'a', 'b'}), true, Units({'a', 'b', 0})},
      {"a zero byte inside a unit is not a zero unit", Bytes({0, 1, 'a', 0}), false,
       Bytes({0, 1, 'a', 0})},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WideTrimAtNul(c.block, c.addTerminator), c.expected) << c.what;
  }
}

// The flag removes the terminator that the call adds by default, so "ab" is two units instead of
// three.
TEST(TextToWide, CutAtNulDropsTheTerminator) {
  EXPECT_EQ(TextToWide("ab", true), Units({'a', 'b'}));
  EXPECT_EQ(TextToWide("", true), ByteBlock{});
}

TEST(WideString, RoundTripsAGbkText) {
  EXPECT_EQ(GbkToWideString(kAnZhuang), std::wstring(L"\x5B89\x88C5"));
  EXPECT_EQ(WideString(Units({'a', 0, 'b'})), std::wstring(L"a"));
}

// The exact conversions refuse what cannot cross whole, where the plain ones
// put a stand-in character (a best-fit letter, "?") that names something
// else.
TEST(GbkToWideExact, Table) {
  struct Case {
    const char* what;
    AnsiText text;
    bool converts;
    // Also the required output after a refusal, which is empty and not the part converted so far.
    std::wstring expected;
  } cases[] = {
      {"empty", "", true, L""},
      {"GBK pairs", kAnZhuang + "\\x", true, L"\x5B89\x88C5\\x"},
      {"second byte 0x5C", "D:\\" + kGbkWithBackslashByte, true, L"D:\\\x4E57"},
      {"0x80 alone is the euro sign in 936", "\x80", true, L"\x20AC"},
      {"lead byte at the end", "D:\\a\x95", false, L""},
      {"pair 936 does not map", "a\x81\x7F", false, L""},
  };
  for (const Case& c : cases) {
    // Filled beforehand so that a function that leaves its output untouched, on a refusal or on
    // empty input, fails the second check.
    std::wstring wide = L"garbage";
    EXPECT_EQ(GbkToWideExact(c.text, wide), c.converts) << c.what;
    EXPECT_EQ(wide, c.expected) << c.what;
  }
}

// Both halves of a surrogate pair are refused, together or alone, because GBK has no form for
// them. U+00E9 passes since GBK holds that very letter.
TEST(WideToGbkExact, Table) {
  struct Case {
    const char* what;
    std::wstring wide;
    bool converts;
    AnsiText expected;
  } cases[] = {
      {"empty", L"", true, ""},
      {"GBK characters", L"D:\\\x5B89\x88C5\\\x4E57", true, "D:\\" + kAnZhuang + "\\\x81\x5C"},
      {"pinyin letter GBK holds", L"\x00E9", true, "\xA8\xA6"},
      {"best fit would give a different letter", L"\x0100", false, ""},
      {"no GBK form", L"a\x2713", false, ""},
      {"lone surrogate half", L"a\xD83D", false, ""},
      {"supplementary character", L"\xD83D\xDE00", false, ""},
  };
  for (const Case& c : cases) {
    // The old content must go in every row, including those that are refused.
    AnsiText text = "garbage";
    EXPECT_EQ(WideToGbkExact(c.wide, text), c.converts) << c.what;
    EXPECT_EQ(text, c.expected) << c.what;
  }
}

// The bench's process code page is 936.
TEST(ProcessCodePageHolds, Table) {
  // Empty text has nothing that could be lost, so it counts as held.
  EXPECT_TRUE(ProcessCodePageHolds(L""));
  EXPECT_TRUE(ProcessCodePageHolds(L"C:\\\x8BFA\x6587 \x8F6F\x4EF6\\\x5E78\x4E57"));
  EXPECT_FALSE(ProcessCodePageHolds(L"C:\\\x0100"));  // best fit would give U+0101
  EXPECT_FALSE(ProcessCodePageHolds(L"C:\\\x2713"));
}
