#include "uninstaller/UninstallerCommandLine.h"

#include <gtest/gtest.h>

namespace {

using Handles = std::vector<std::uintptr_t>;

TEST(UninstallerCommandLine, Table) {
  struct Case {
    const wchar_t* line;
    bool silent;
    Handles finishHandles;
  } cases[] = {
      {nullptr, false, {}},
      {L"\"D:\\x y\\Uninstall.exe\"", false, {}},
      {L"\"D:\\x y\\Uninstall.exe\" /S", true, {}},
      {L"Uninstall.exe\t/S", true, {}},
      // Any case, as the installer's /S; other words are ignored.
      {L"Uninstall.exe /s /X", true, {}},
      {L"Uninstall.exe /Silent", false, {}},
      // The quoted name may hold the switch's letters.
      {L"\"D:\\ /S\\Uninstall.exe\"", false, {}},
      {L"\"C:\\T\\Uninstall.exe\" /FINISH=124,128", false, {124, 128}},
      {L"\"C:\\T\\Uninstall.exe\" /FINISH=124,128,132,7", false, {124, 128, 132, 7}},
      // A folder on the line is nobody's business: the copy is told no names.
      {L"\"C:\\T\\Uninstall.exe\" /FINISH=124,128 /D=D:\\诺文 软件\\Norvane\\", false, {124, 128}},
      {L"u.exe /D=D:\\a /S b", false, {}},
      // Fewer than two numbers, or anything else between the commas.
      {L"u.exe /FINISH=124", false, {}},
      {L"u.exe /FINISH=", false, {}},
      {L"u.exe /FINISH=12a,4", false, {}},
      {L"u.exe /FINISH=12,,4", false, {}},
      {L"u.exe /FINISH=12,4,", false, {}},
      {L"u.exe /FINISH=,12,4", false, {}},
      {L"u.exe /FINISH=1234567890,4", false, {}},
      {L"u.exe /FINISH=-1,4", false, {}},
  };
  for (const Case& c : cases) {
    const UninstallerOptions options = ParseUninstallerCommandLine(c.line);
    const std::wstring line = c.line == nullptr ? L"(null)" : c.line;
    EXPECT_EQ(options.silent, c.silent) << testing::PrintToString(line);
    EXPECT_EQ(options.finishHandles, c.finishHandles) << testing::PrintToString(line);
  }
}

// /LEFTOVERS, as the installer starts the finisher, in any case.
TEST(UninstallerCommandLine, LeftoversSwitch) {
  const struct {
    const wchar_t* line;
    bool finishLeftovers;
  } cases[] = {
      {L"\"D:\\诺文 软件\\Norvane\\Uninstall.exe\" /LEFTOVERS", true},
      {L"Uninstall.exe /leftovers", true},
      {L"Uninstall.exe /LEFTOVERS=1", false},
      {L"\"D:\\ /LEFTOVERS\\Uninstall.exe\"", false},
      {L"Uninstall.exe /S", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ParseUninstallerCommandLine(c.line).finishLeftovers, c.finishLeftovers)
        << testing::PrintToString(std::wstring(c.line));
}

// /LOG= as the installer reads it: quoted, with spaces; before /D=, which
// takes the rest of the line.
TEST(UninstallerCommandLine, LogSwitch) {
  const struct {
    const wchar_t* line;
    std::optional<std::wstring> log;
    bool silent;
  } cases[] = {
      {L"u.exe /S /LOG=D:\\u.log", L"D:\\u.log", true},
      {L"\"D:\\x y\\Uninstall.exe\" /LOG=\"D:\\x y\\u.log\" /S", L"D:\\x y\\u.log", true},
      {L"u.exe /LOG=", L"", false},
      {L"u.exe /FINISH=12 /D=D:\\a /LOG=D:\\u.log", std::nullopt, false},
      {L"u.exe /S", std::nullopt, true},
  };

  for (const auto& c : cases) {
    const UninstallerOptions options = ParseUninstallerCommandLine(c.line);
    EXPECT_EQ(options.logPath, c.log) << testing::PrintToString(std::wstring(c.line));
    EXPECT_EQ(options.silent, c.silent) << testing::PrintToString(std::wstring(c.line));
  }
}

}  // namespace
