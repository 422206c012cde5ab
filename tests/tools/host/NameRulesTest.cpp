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
      {"Norvane/CON", "Windows file name: the component \"CON\" is a reserved device name"},
  };
  for (const auto& ruleCase : cases) {
    EXPECT_EQ(FindNameFault(ruleCase.name), ruleCase.rule) << ruleCase.name;
  }
}

}  // namespace
