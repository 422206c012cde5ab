// The installer's command line: /S, /D= to the end of the line, everything
// else ignored. The lines are written as GBK and given in UTF-16, as
// GetCommandLineW has them.
#include <gtest/gtest.h>

#include "app/InstallerCommandLine.h"
#include "text/TextConversion.h"

namespace {

struct CommandLineCase {
  const char* line;
  bool silent;
  bool hasDirectory;
  const char* directory;
};

const CommandLineCase kCases[] = {
    {"NorvaneSetup.exe", false, false, ""},
    {"NorvaneSetup.exe ", false, false, ""},
    {"NorvaneSetup.exe /S /D=C:\\Norvane", true, true, "C:\\Norvane"},
    {"NorvaneSetup.exe /D=C:\\Norvane", false, true, "C:\\Norvane"},
    {"NorvaneSetup.exe /S", true, false, ""},
    {"NorvaneSetup.exe /S /D=", true, true, ""},
    // The rest of the line: spaces and GBK characters kept, and the space at
    // the end too. "C:\Program Files\诺文 软件 "
    {"NorvaneSetup.exe /S /D=C:\\Program Files\\\xC5\xB5\xCE\xC4 \xC8\xED\xBC\xFE ", true, true,
     "C:\\Program Files\\\xC5\xB5\xCE\xC4 \xC8\xED\xBC\xFE "},
    // /D= must come last: what follows it is path, not a switch.
    {"NorvaneSetup.exe /D=C:\\Norvane /S", false, true, "C:\\Norvane /S"},
    {"NorvaneSetup.exe /D=C:\\a /D=C:\\b", false, true, "C:\\a /D=C:\\b"},
    // One pair of quotes around the whole directory is taken off, and only
    // that pair: a quote elsewhere, or one alone, is part of the path.
    {"NorvaneSetup.exe /S /D=\"C:\\a b\"", true, true, "C:\\a b"},
    {"NorvaneSetup.exe /S /D=\"\"C:\\a b\"\"", true, true, "\"C:\\a b\""},
    {"NorvaneSetup.exe /S /D=\"C:\\a b\" ", true, true, "\"C:\\a b\" "},
    {"NorvaneSetup.exe /S /D=\"C:\\a b", true, true, "\"C:\\a b"},
    {"NorvaneSetup.exe /S /D=C:\\a b\"", true, true, "C:\\a b\""},
    {"NorvaneSetup.exe /S /D=C:\\\"a\"", true, true, "C:\\\"a\""},
    {"NorvaneSetup.exe /S /D=\"\"", true, true, ""},
    {"NorvaneSetup.exe /S /D=\"", true, true, "\""},
    // "D:\诺文 软件", quoted
    {"NorvaneSetup.exe /D=\"D:\\\xC5\xB5\xCE\xC4 \xC8\xED\xBC\xFE\"", false, true,
     "D:\\\xC5\xB5\xCE\xC4 \xC8\xED\xBC\xFE"},
    // Unknown switches and words are ignored; case matters.
    {"NorvaneSetup.exe /s /D=C:\\a", false, true, "C:\\a"},
    {"NorvaneSetup.exe /SILENT /NCRC foo /S /D=C:\\a", true, true, "C:\\a"},
    {"NorvaneSetup.exe /d=C:\\a /S", true, false, ""},
    {"NorvaneSetup.exe X/D=C:\\a", false, false, ""},
    {"NorvaneSetup.exe /S/D=C:\\a", false, false, ""},
    {"NorvaneSetup.exe \"/S\"", false, false, ""},
    // Tabs separate as spaces do.
    {"NorvaneSetup.exe\t/S\t/D=C:\\a", true, true, "C:\\a"},
    // The program's name: quoted (spaces and switch-like text inside it do
    // not count), unquoted, with GBK characters, unterminated.
    {"\"C:\\x /S\\NorvaneSetup.exe\"", false, false, ""},
    {"\"C:\\Program Files\\NorvaneSetup.exe\" /S /D=D:\\n", true, true, "D:\\n"},
    {"\"NorvaneSetup.exe\"/S /D=D:\\n", true, true, "D:\\n"},
    {"\"C:\\a /S /D=C:\\b", false, false, ""},
    // "D:\安装\Setup.exe /S /D=D:\软件"
    {"D:\\\xB0\xB2\xD7\xB0\\Setup.exe /S /D=D:\\\xC8\xED\xBC\xFE", true, true,
     "D:\\\xC8\xED\xBC\xFE"},
    {"/D=C:\\a", false, false, ""},
    {"", false, false, ""},
};

TEST(InstallerCommandLine, Cases) {
  for (const CommandLineCase& c : kCases) {
    const InstallerOptions options = ParseInstallerCommandLine(GbkToWideString(c.line).c_str());
    EXPECT_EQ(options.silent, c.silent) << c.line;
    EXPECT_EQ(options.hasDirectory, c.hasDirectory) << c.line;
    EXPECT_EQ(options.directory, c.directory) << c.line;
    EXPECT_TRUE(options.directoryInGbk) << c.line;
  }
}

// Only the directory must go into GBK: the program's name may hold what GBK
// cannot. A directory character without a GBK form stands as "?", never as
// a best-fit look-alike (U+0100 is not the GBK letter U+0101).
TEST(InstallerCommandLine, DirectoryCharactersWithoutGbkForm) {
  const struct {
    const wchar_t* line;
    bool directoryInGbk;
    const char* directory;
  } cases[] = {
      {L"\"C:\\Zo\x00EB\\NorvaneSetup.exe\" /S /D=C:\\a", true, "C:\\a"},
      {L"NorvaneSetup.exe /S /D=C:\\\x0100"
       L"b",
       false, "C:\\?b"},
      {L"NorvaneSetup.exe /D=C:\\\x5B89\x2713", false, "C:\\\xB0\xB2?"},
      {L"NorvaneSetup.exe /S /D=C:\\\x00E9", true, "C:\\\xA8\xA6"},
  };
  for (const auto& c : cases) {
    const InstallerOptions options = ParseInstallerCommandLine(c.line);
    EXPECT_TRUE(options.hasDirectory);
    EXPECT_EQ(options.directoryInGbk, c.directoryInGbk) << c.directory;
    EXPECT_EQ(options.directory, c.directory);
  }
}

// /LOG= is a word: quoted, it may hold spaces (one pair of quotes around the
// whole path is taken off); after /D= it is part of the directory. Its path
// is kept in UTF-16, whatever GBK can hold.
TEST(InstallerCommandLine, LogSwitch) {
  const struct {
    const wchar_t* line;
    const wchar_t* log;  // nullptr: no /LOG=
    const wchar_t* directory;
  } cases[] = {
      {L"s.exe /S /LOG=C:\\l.txt /D=C:\\a", L"C:\\l.txt", L"C:\\a"},
      {L"s.exe /LOG=\"C:\\a b\\l.txt\" /S /D=C:\\a", L"C:\\a b\\l.txt", L"C:\\a"},
      {L"s.exe /LOG=\"C:\\a b\\l.txt\"", L"C:\\a b\\l.txt", nullptr},
      {L"s.exe /LOG=C:\\\x00EB\x2713.log /D=C:\\a", L"C:\\\x00EB\x2713.log", L"C:\\a"},
      {L"s.exe /LOG= /D=C:\\a", L"", L"C:\\a"},
      {L"s.exe /LOG=\"\" /D=C:\\a", L"", L"C:\\a"},
      // An unclosed quote runs to the end of the line: no /D= then.
      {L"s.exe /LOG=\"C:\\a b\\l.txt /D=C:\\a", L"\"C:\\a b\\l.txt /D=C:\\a", nullptr},
      {L"s.exe /LOG=C:\\1.log /LOG=C:\\2.log", L"C:\\2.log", nullptr},
      {L"s.exe /S /D=C:\\a /LOG=C:\\l.txt", nullptr, L"C:\\a /LOG=C:\\l.txt"},
      {L"s.exe /log=C:\\l.txt /LOG C:\\l.txt", nullptr, nullptr},
  };

  for (const auto& c : cases) {
    const InstallerOptions options = ParseInstallerCommandLine(c.line);
    if (c.log == nullptr)
      EXPECT_FALSE(options.logPath) << testing::PrintToString(std::wstring(c.line));
    else
      EXPECT_EQ(options.logPath, std::wstring(c.log))
          << testing::PrintToString(std::wstring(c.line));
    EXPECT_EQ(options.hasDirectory, c.directory != nullptr);
    if (c.directory != nullptr)
      EXPECT_EQ(GbkToWideString(options.directory), c.directory);
  }
}

TEST(InstallerCommandLine, NullIsTheEmptyLine) {
  const InstallerOptions options = ParseInstallerCommandLine(nullptr);
  EXPECT_FALSE(options.silent);
  EXPECT_FALSE(options.hasDirectory);
  EXPECT_EQ(options.directory, "");
  EXPECT_FALSE(options.logPath);
}

}  // namespace
