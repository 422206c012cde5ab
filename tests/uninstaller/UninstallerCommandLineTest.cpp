#include "uninstaller/UninstallerCommandLine.h"

#include <gtest/gtest.h>

namespace {

TEST(UninstallerCommandLine, Table) {
  struct Case {
    const wchar_t* line;
    bool silent;
    std::optional<std::uintptr_t> originalProcess;
    std::wstring productFolder;
  } cases[] = {
      {nullptr, false, std::nullopt, L""},
      {L"\"D:\\x y\\Uninstall.exe\"", false, std::nullopt, L""},
      {L"\"D:\\x y\\Uninstall.exe\" /S", true, std::nullopt, L""},
      {L"Uninstall.exe\t/S", true, std::nullopt, L""},
      // Upper case only, as the installer's /S; other words are ignored.
      {L"Uninstall.exe /s /X", false, std::nullopt, L""},
      // The quoted name may hold the switch's letters.
      {L"\"D:\\ /S\\Uninstall.exe\"", false, std::nullopt, L""},
      {L"\"C:\\T\\Uninstall.exe\" /FINISH=124 /D=D:\\诺文 软件\\Norvane\\", false, 124,
       L"D:\\诺文 软件\\Norvane\\"},
      // /D= takes the rest of the line as it is.
      {L"u.exe /D=D:\\a /S b", false, std::nullopt, L"D:\\a /S b"},
      {L"u.exe /FINISH= /FINISH=12a /FINISH=1234567890", false, std::nullopt, L""},
  };
  for (const Case& c : cases) {
    const UninstallerOptions options = ParseUninstallerCommandLine(c.line);
    const std::wstring line = c.line == nullptr ? L"(null)" : c.line;
    EXPECT_EQ(options.silent, c.silent) << testing::PrintToString(line);
    EXPECT_EQ(options.originalProcess, c.originalProcess) << testing::PrintToString(line);
    EXPECT_EQ(options.productFolder, c.productFolder) << testing::PrintToString(line);
  }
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
