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
      {L"/log=C:\\l.txt", std::nullopt},
      {L"x/LOG=C:\\l.txt", std::nullopt},
  };
  for (const auto& c : cases)
    EXPECT_EQ(SwitchValue(c.word, L"/LOG="), c.value)
        << testing::PrintToString(std::wstring(c.word));
}

}  // namespace
