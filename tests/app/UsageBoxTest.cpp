// The usage box's text: the switches, every exit code of the installer's
// table with its words, and a faulty line's word first.
#include "app/UsageBox.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "installation/ExitCodes.h"
#include "text/TextConversion.h"

namespace {

std::vector<std::wstring> Lines(const std::wstring& text) {
  std::vector<std::wstring> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find(L"\r\n", start)) != std::wstring::npos; start = end + 2)
    lines.push_back(text.substr(start, end - start));
  lines.push_back(text.substr(start));
  return lines;
}

bool HasLine(const std::vector<std::wstring>& lines, const std::wstring& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

TEST(UsageBox, EveryExitCodeOfTheTableHasItsWordsAndItsLine) {
  const std::vector<std::wstring> lines = Lines(UsageText({}));
  std::size_t previous = 0;
  for (const ExitCodeEntry& entry : kSetupExitCodes) {
    SCOPED_TRACE(entry.name);
    const char* words = UsageWordsOfExitCode(entry.value);
    ASSERT_NE(words, nullptr);
    EXPECT_NE(std::string(words), "");
    const std::wstring line = std::to_wstring(entry.value) + L"\t" + GbkToWideString(words);
    const auto found = std::find(lines.begin(), lines.end(), line);
    ASSERT_NE(found, lines.end());
    EXPECT_GT(static_cast<std::size_t>(found - lines.begin()), previous) << "out of order";
    previous = static_cast<std::size_t>(found - lines.begin());
  }
  EXPECT_EQ(UsageWordsOfExitCode(82), nullptr);
  EXPECT_EQ(UsageWordsOfExitCode(-1), nullptr);
}

TEST(UsageBox, ListsEverySwitch) {
  const std::vector<std::wstring> lines = Lines(UsageText({}));
  // "用法：NorvaneSetup.exe ..."
  EXPECT_EQ(lines.front().substr(0, 20), L"\x7528\x6CD5\xFF1ANorvaneSetup.exe ");
  for (const wchar_t* name : {L"/S  ", L"/ALLUSERS  ", L"/CURRENTUSER  ", L"/REPAIR  ", L"/LOG=",
                              L"/D=", L"/? /H /HELP  "}) {
    const bool listed = std::any_of(lines.begin() + 1, lines.end(), [&](const std::wstring& line) {
      return line.starts_with(name);
    });
    EXPECT_TRUE(listed) << testing::PrintToString(std::wstring(name));
  }
  EXPECT_FALSE(lines.back().empty());
}

// The fault's line comes first, the word as it stood on the line (what GBK
// cannot hold as well), then an empty line and the usage.
TEST(UsageBox, AFaultyLineNamesItsWordFirst) {
  const std::wstring usage = UsageText({});
  const struct {
    const wchar_t* line;
    std::wstring first;
  } cases[] = {
      // "无法识别的命令行参数：/VERYSILENT"
      {L"s.exe /VERYSILENT",
       L"\x65E0\x6CD5\x8BC6\x522B\x7684\x547D\x4EE4\x884C\x53C2\x6570\xFF1A/VERYSILENT"},
      {L"s.exe /\x00EB\x2713",
       L"\x65E0\x6CD5\x8BC6\x522B\x7684\x547D\x4EE4\x884C\x53C2\x6570\xFF1A/\x00EB\x2713"},
      // "命令行参数格式错误：/LOG"
      {L"s.exe /LOG", L"\x547D\x4EE4\x884C\x53C2\x6570\x683C\x5F0F\x9519\x8BEF\xFF1A/LOG"},
      // "/ALLUSERS 与 /CURRENTUSER 不能同时使用"
      {L"s.exe /CURRENTUSER /ALLUSERS",
       L"/ALLUSERS \x4E0E /CURRENTUSER \x4E0D\x80FD\x540C\x65F6\x4F7F\x7528"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(UsageText(ParseInstallerCommandLine(c.line)), c.first + L"\r\n\r\n" + usage)
        << testing::PrintToString(std::wstring(c.line));
  }
}

}  // namespace
