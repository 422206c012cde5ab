#include <gtest/gtest.h>

#include "tools/host/NameRules.h"

namespace {

using Components = std::vector<std::string>;

TEST(NameRules, SplitsAtSeparatorsButNotInsideTwoByteCharacters) {
  const struct {
    const char* name;
    Components components;
  } cases[] = {
      {"Norvane/bin/x.dll", {"Norvane", "bin", "x.dll"}},
      {"Norvane/dir/", {"Norvane", "dir"}},
      {"Norvane//x", {"Norvane", "x"}},
      {"Norvane\\x/y", {"Norvane", "x", "y"}},
      // 乗 is 0x81 0x5C: its second byte is no separator.
      {"Norvane/\x81\x5C/x", {"Norvane", "\x81\x5C", "x"}},
      {"Norvane/\x81\x5C\x81\x5C", {"Norvane", "\x81\x5C\x81\x5C"}},
      // A lead byte before a byte that cannot trail stands alone.
      {"Norvane/\x81/x", {"Norvane", "\x81", "x"}},
      {"Norvane/a\x81", {"Norvane", "a\x81"}},
      {"Norvane/\x81\x7F\\x", {"Norvane", "\x81\x7F", "x"}},
  };
  for (const auto& splitCase : cases) {
    EXPECT_EQ(SplitNameComponents(splitCase.name), splitCase.components) << splitCase.name;
  }
}

TEST(NameRules, ReadsTrailBytesAsPartOfTheirCharacter) {
  // 亅 is 0x81 0x7C and 乗 0x81 0x5C: neither holds a '|' or a separator.
  EXPECT_EQ(FindNameFault("Norvane/\x81\x7C\x81\x5C.txt"), "");
  EXPECT_NE(FindNameFault("Norvane/a|b"), "");
  // A device name hidden behind a trail backslash is still one component.
  EXPECT_EQ(FindNameFault("Norvane/\x81\x5C"
                          "CON"),
            "");
  EXPECT_NE(FindNameFault("Norvane/\x81/CON"), "");
}

TEST(NameRules, TestsTheRulesInOrder) {
  const struct {
    std::string name;
    const char* rule;
  } cases[] = {
      {"", "names: the name is empty"},
      {std::string(300, 'x'), "names: 300 bytes, more than 259"},
      {"/Norvane/CON", "names: not a relative path"},
      {"../CON", "names: a component is the parent directory \"..\""},
      {"Other/CON", "top folder: the name does not begin with \"Norvane/\""},
      {"Norvane/\xE6\x96\x87\xE6\xA1\xA3/CON",
       "names: the name is marked UTF-8 (general-purpose bit 11) and is UTF-8 beyond ASCII; the "
       "installer reads every name as code page 936 and would write other characters"},
      {"Norvane/\x81/CON",
       "names: the lead byte 0x81 at offset 8 has no trail byte; the installer would read it "
       "with the byte after it as one character"},
      {"Norvane/CON", "Windows file name: the component \"CON\" is a reserved device name"},
  };
  for (const auto& ruleCase : cases) {
    EXPECT_EQ(FindNameFault(ruleCase.name, true), ruleCase.rule) << ruleCase.name;
  }
}

TEST(NameRules, TellsUtf8BeyondAsciiFromGbkBytes) {
  const struct {
    const char* text;
    bool utf8BeyondAscii;
  } cases[] = {
      {"Norvane/readme.txt", false},
      {"Norvane/\xE6\x96\x87\xE6\xA1\xA3", true},  // 文档 in UTF-8
      {"Norvane/\xC3\xA9", true},                  // é
      {"Norvane/\xF0\x9F\x98\x80", true},          // a four-byte character
      {"Norvane/\xCE\xC4\xB5\xB5", false},         // 文档 in GBK
      {"Norvane/\xB5\xB5", false},                 // a GBK pair, no UTF-8 start
      {"Norvane/\xE6\x96", false},                 // cut short
      {"Norvane/\xC0\xAF", false},                 // overlong "/"
      {"Norvane/\xED\xA0\x80", false},             // a surrogate
      {"Norvane/\xF4\x90\x80\x80", false},         // beyond U+10FFFF
      {"Norvane/\xC3\xA9\xCE\xC4", false},         // UTF-8, then GBK
  };
  for (const auto& textCase : cases) {
    EXPECT_EQ(IsUtf8BeyondAscii(textCase.text), textCase.utf8BeyondAscii) << textCase.text;
  }
}

TEST(NameRules, MarkedUtf8RefusesOnlyRealUtf8) {
  // 文档 in UTF-8: read as GBK, three other characters.
  EXPECT_NE(FindNameFault("Norvane/\xE6\x96\x87\xE6\xA1\xA3.txt", true), "");
  EXPECT_EQ(FindNameFault("Norvane/\xE6\x96\x87\xE6\xA1\xA3.txt", false), "");
  EXPECT_EQ(FindNameFault("Norvane/\xCE\xC4\xB5\xB5.txt", true), "");
  EXPECT_EQ(FindNameFault("Norvane/readme.txt", true), "");
}

TEST(NameRules, EndsWithSeparatorByCharacters) {
  EXPECT_TRUE(EndsWithSeparator("Norvane/"));
  EXPECT_TRUE(EndsWithSeparator("Norvane\\"));
  EXPECT_FALSE(EndsWithSeparator("Norvane/\x81\x5C"));  // 乗 ends in 0x5C
  EXPECT_TRUE(EndsWithSeparator("Norvane/\x81\x5C\\"));
  EXPECT_FALSE(EndsWithSeparator("Norvane/x"));
}

TEST(NameRules, PathKeysFoldSingleByteLettersOnly) {
  EXPECT_EQ(EntryNameKey("Norvane/Bin/x.DLL"), "NORVANE/BIN/X.DLL");
  EXPECT_EQ(EntryNameKey("Norvane//bin\\x/"), "NORVANE/BIN/X");
  // 0x81 0x61 and 0x81 0x41 are two characters: their trail bytes stay.
  EXPECT_EQ(EntryNameKey("Norvane/\x81\x61"), "NORVANE/\x81\x61");
  EXPECT_NE(EntryNameKey("Norvane/\x81\x61"), EntryNameKey("Norvane/\x81\x41"));
}

}  // namespace
