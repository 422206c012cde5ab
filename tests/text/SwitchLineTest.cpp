// How the programs cut their command line: words at spaces and tabs outside
// double quotes, "/D=" taking the rest of the line, and a switch's value
// with one pair of quotes around the whole of it taken off.
#include "text/SwitchLine.h"

#include <gtest/gtest.h>

namespace {

TEST(SwitchLine, WordsKeepTheSpacesBetweenTheirQuotes) {
  const struct {
    const wchar_t* line;
    std::vector<std::wstring> words;
    std::optional<std::wstring> directory;
  } cases[] = {
      {L"s.exe /S /LOG=\"C:\\a b\\l.txt\"\t/X", {L"/S", L"/LOG=\"C:\\a b\\l.txt\"", L"/X"}, {}},
      {L"s.exe a\"b c\"d e", {L"a\"b c\"d", L"e"}, {}},
      // An unclosed quote runs to the end of the line, "/D=" with it.
      {L"s.exe /LOG=\"C:\\a b /D=C:\\x", {L"/LOG=\"C:\\a b /D=C:\\x"}, {}},
      // Only a word's start can be "/D=": inside quotes it is text.
      {L"s.exe \"/D=C:\\x\" /D=C:\\a \"b\"", {L"\"/D=C:\\x\""}, L"C:\\a \"b\""},
      {L"\"C:\\a b\\s.exe\" /S", {L"/S"}, {}},
      // "/D=" in any case.
      {L"s.exe /s /d=C:\\a /S", {L"/s"}, L"C:\\a /S"},
      {L"s.exe /D C:\\a", {L"/D", L"C:\\a"}, {}},
  };
  for (const auto& c : cases) {
    const SwitchLine line = SplitSwitchLine(c.line);
    EXPECT_EQ(line.words, c.words) << testing::PrintToString(std::wstring(c.line));
    EXPECT_EQ(line.directory, c.directory) << testing::PrintToString(std::wstring(c.line));
  }
}

TEST(SwitchLine, SwitchValueTakesOffOnePairOfQuotes) {
  const struct {
    const wchar_t* word;
    std::optional<std::wstring> value;
  } cases[] = {
      {L"/LOG=C:\\l.txt", L"C:\\l.txt"},
      {L"/LOG=\"C:\\a b\\l.txt\"", L"C:\\a b\\l.txt"},
      {L"/LOG=\"\"C:\\l.txt\"\"", L"\"C:\\l.txt\""},
      {L"/LOG=\"", L"\""},
      {L"/LOG=\"C:\\l.txt", L"\"C:\\l.txt"},
      {L"/LOG=", L""},
      {L"/LOG", std::nullopt},
      {L"/log=C:\\l.txt", L"C:\\l.txt"},
      {L"/Log=\"C:\\a b\\l.txt\"", L"C:\\a b\\l.txt"},
      {L"/LOX=C:\\l.txt", std::nullopt},
      {L"x/LOG=C:\\l.txt", std::nullopt},
  };
  for (const auto& c : cases)
    EXPECT_EQ(SwitchValue(c.word, L"/LOG="), c.value)
        << testing::PrintToString(std::wstring(c.word));
}

// Names in any case, and only whole: ASCII letters folded, nothing else (the
// full-width "Ｓ" U+FF33 and "ſ" U+017F are no "S").
TEST(SwitchLine, SwitchNamesInAnyCase) {
  const struct {
    const wchar_t* word;
    const wchar_t* name;
    bool is;
    bool startsWith;
  } cases[] = {
      {L"/S", L"/S", true, true},
      {L"/s", L"/S", true, true},
      {L"/allUsers", L"/ALLUSERS", true, true},
      {L"/SS", L"/S", false, true},
      {L"/", L"/S", false, false},
      {L"", L"/S", false, false},
      {L"/\xFF33", L"/S", false, false},
      {L"/\x017F", L"/S", false, false},
      {L"/log=x", L"/LOG=", false, true},
      {L"/[", L"/{", false, false},
      {L"/?", L"/?", true, true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IsSwitch(c.word, c.name), c.is) << testing::PrintToString(std::wstring(c.word));
    EXPECT_EQ(StartsWithSwitch(c.word, c.name), c.startsWith)
        << testing::PrintToString(std::wstring(c.word));
  }
}

}  // namespace
