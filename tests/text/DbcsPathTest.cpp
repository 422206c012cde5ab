// The DBCS path rules: the two lead-byte rules, the last-byte and
// last-character end rules, the split at character boundaries and the
// 260-byte limit.
#include <windows.h>

#include <vector>

#include <gtest/gtest.h>

#include "text/DbcsPath.h"

namespace {

// 乗 (U+4E57) is 0x81 0x5C in GBK: its second byte is a backslash.
const AnsiText kCharEndingIn5C = "\x81\x5C";
// 安 (install), an ordinary GBK character.
const AnsiText kAn = "\xB0\xB2";

constexpr CodePageRule kGbk = CodePageRule::kFixedGbk;
constexpr CodePageRule kAnsi = CodePageRule::kCodePage936;

TEST(DbcsPathTest, LeadBytesByRule) {
  struct Case {
    unsigned char byte;
    bool fixedGbk;
    bool codePage936;
  } cases[] = {
      {0x41, false, false},
      {0x5C, false, false},
      {0x7F, false, false},
      // The fixed rule counts every high byte; code page 936 leads from 0x81 to 0xFE.
      {0x80, true, false},
      {0x81, true, true},
      {0xB0, true, true},
      {0xFE, true, true},
      {0xFF, true, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsLeadByte(c.byte, kGbk), c.fixedGbk) << int{c.byte};
    EXPECT_EQ(IsLeadByte(c.byte, kAnsi), c.codePage936) << int{c.byte};
  }
}

// The code page 936 rule is the platform's own table for 936, asked by code
// page (not the process's), so it holds in any process.
TEST(DbcsPathTest, CodePage936RuleIsThePlatformsLeadByteTable) {
  for (int byte = 0; byte < 256; ++byte) {
    EXPECT_EQ(IsLeadByte(static_cast<unsigned char>(byte), kAnsi),
              IsDBCSLeadByteEx(936, static_cast<BYTE>(byte)) != FALSE)
        << byte;
  }
}

TEST(DbcsPathTest, CharacterLengthNeedsAByteAfterTheLead) {
  // Characters start at 0 ("a"), 1 (安) and 3 (a lone lead byte at the end).
  const AnsiText text = "a" + kAn + "\x81";
  struct Case {
    std::size_t at;
    std::size_t length;
  } cases[] = {{0, 1}, {1, 2}, {3, 1}};
  for (const Case& c : cases) {
    EXPECT_EQ(CharacterLength(text, c.at, kAnsi), c.length) << c.at;
    EXPECT_EQ(CharacterLength(text, c.at, kGbk), c.length) << c.at;
  }
}

TEST(DbcsPathTest, LastByteAgainstLastCharacter) {
  struct Case {
    AnsiText text;
    bool lastByte;
    bool lastCharacter;
  } cases[] = {
      {"", false, false},
      {"\\", true, true},
      {"D:\\Soft\\", true, true},
      {"D:\\Soft", false, false},
      {"D:\\" + kAn + "\\", true, true},
      // The two rules part here: the last byte is 0x5C, the last character 乗.
      {"D:\\" + kCharEndingIn5C, true, false},
      {kCharEndingIn5C + kCharEndingIn5C, true, false},
      // A lead byte at the end is a character of its own.
      {"D:\\\x81", false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LastByteIs(c.text, '\\'), c.lastByte) << c.text;
    EXPECT_EQ(LastCharacterIs(c.text, '\\', kAnsi), c.lastCharacter) << c.text;
    EXPECT_EQ(LastCharacterIs(c.text, '\\', kGbk), c.lastCharacter) << c.text;
  }
}

TEST(DbcsPathTest, LastCharacterBeforeSkipsSecondBytes) {
  const AnsiText path = "D:\\a" + kCharEndingIn5C + "\\b" + kCharEndingIn5C;
  //                     0 1 2 3 4 5                6 7 8 9
  EXPECT_EQ(LastCharacterBefore(path, path.size(), '\\', kAnsi), 6u);
  EXPECT_EQ(LastCharacterBefore(path, 6, '\\', kAnsi), 2u);
  EXPECT_EQ(LastCharacterBefore(path, 2, '\\', kAnsi), AnsiText::npos);
  EXPECT_EQ(LastCharacterBefore("", 0, '\\', kAnsi), AnsiText::npos);
}

TEST(DbcsPathTest, SplitAtCharacterBoundaries) {
  struct Case {
    AnsiText text;
    FinalEmptyRun finalEmptyRun;
    std::vector<AnsiText> expected;
  } cases[] = {
      {"", FinalEmptyRun::kDropped, {}},
      {"", FinalEmptyRun::kKept, {""}},
      {"a\\b\\", FinalEmptyRun::kDropped, {"a", "b"}},
      {"a\\b\\", FinalEmptyRun::kKept, {"a", "b", ""}},
      {"\\\\a", FinalEmptyRun::kKept, {"", "", "a"}},
      {kCharEndingIn5C + "\\" + kAn, FinalEmptyRun::kKept, {kCharEndingIn5C, kAn}},
      {"x" + kCharEndingIn5C, FinalEmptyRun::kDropped, {"x" + kCharEndingIn5C}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SplitAtCharacter(c.text, '\\', kAnsi, c.finalEmptyRun), c.expected) << c.text;
    EXPECT_EQ(SplitAtCharacter(c.text, '\\', kGbk, c.finalEmptyRun), c.expected) << c.text;
  }
}

TEST(DbcsPathTest, AnsiPathLimitIs260Bytes) {
  EXPECT_EQ(kAnsiPathLimit, static_cast<std::size_t>(MAX_PATH));
  EXPECT_FALSE(ReachesAnsiPathLimit(AnsiText(259, 'a')));
  EXPECT_TRUE(ReachesAnsiPathLimit(AnsiText(260, 'a')));
  // Bytes, not characters: 130 GBK characters reach it.
  AnsiText characters;
  for (int i = 0; i < 130; ++i) {
    characters += kAn;
  }
  EXPECT_TRUE(ReachesAnsiPathLimit(characters));
}

}  // namespace
