// The installer's command line: its switches in any case, /D= to the end of
// the line, every other word a fault. The lines are written as GBK and given
// in UTF-16, as GetCommandLineW has them.
#include <gtest/gtest.h>

#include "app/InstallerCommandLine.h"
#include "text/TextConversion.h"

namespace {

constexpr CommandLineFault kNoFault = CommandLineFault::kNone;
constexpr CommandLineFault kUnknown = CommandLineFault::kUnknownSwitch;
constexpr CommandLineFault kMalformed = CommandLineFault::kMalformedSwitch;
constexpr CommandLineFault kBothScopes = CommandLineFault::kConflictingScopes;

struct CommandLineCase {
  const char* line;
  bool silent;
  bool hasDirectory;
  const char* directory;
  CommandLineFault fault = kNoFault;
  const char* faultyWord = "";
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
    // Switch names in any case; /D= in any case takes the rest of the line.
    {"NorvaneSetup.exe /s /d=C:\\a", true, true, "C:\\a"},
    {"NorvaneSetup.exe /s /D=C:\\a", true, true, "C:\\a"},
    {"NorvaneSetup.exe /d=C:\\a /S", false, true, "C:\\a /S"},
    // Every other word is a fault; the first one is named, and the rest of
    // the line is still read.
    {"NorvaneSetup.exe /VERYSILENT /D=C:\\a", false, true, "C:\\a", kUnknown, "/VERYSILENT"},
    {"NorvaneSetup.exe /SILENT /NCRC foo /S /D=C:\\a", true, true, "C:\\a", kUnknown,
     "/SILENT"},
    {"NorvaneSetup.exe /S /NCRC", true, false, "", kUnknown, "/NCRC"},
    {"NorvaneSetup.exe /S foo", true, false, "", kUnknown, "foo"},
    {"NorvaneSetup.exe /SS", false, false, "", kUnknown, "/SS"},
    {"NorvaneSetup.exe -S", false, false, "", kUnknown, "-S"},
    {"NorvaneSetup.exe /", false, false, "", kUnknown, "/"},
    {"NorvaneSetup.exe X/D=C:\\a", false, false, "", kUnknown, "X/D=C:\\a"},
    {"NorvaneSetup.exe /S/D=C:\\a", false, false, "", kUnknown, "/S/D=C:\\a"},
    {"NorvaneSetup.exe \"/S\"", false, false, "", kUnknown, "\"/S\""},
    // A switch of the installer with a value it does not take, or without
    // the one it needs.
    {"NorvaneSetup.exe /S=1", false, false, "", kMalformed, "/S=1"},
    {"NorvaneSetup.exe /s= /D=C:\\a", false, true, "C:\\a", kMalformed, "/s="},
    {"NorvaneSetup.exe /ALLUSERS=yes", false, false, "", kMalformed, "/ALLUSERS=yes"},
    {"NorvaneSetup.exe /help=1", false, false, "", kMalformed, "/help=1"},
    {"NorvaneSetup.exe /S /D C:\\a", true, false, "", kMalformed, "/D"},
    {"NorvaneSetup.exe /S /d", true, false, "", kMalformed, "/d"},
    {"NorvaneSetup.exe /S /LOG", true, false, "", kMalformed, "/LOG"},
    {"NorvaneSetup.exe /S /log= /D=C:\\a", true, true, "C:\\a", kMalformed, "/log="},
    {"NorvaneSetup.exe /S /LOG=\"\"", true, false, "", kMalformed, "/LOG=\"\""},
    {"NorvaneSetup.exe /S /LOG=a\"b", true, false, "", kMalformed, "/LOG=a\"b"},
    {"NorvaneSetup.exe /S /X /LOG", true, false, "", kUnknown, "/X"},
    // Both scopes: the second one is named.
    {"NorvaneSetup.exe /S /ALLUSERS /CURRENTUSER", true, false, "", kBothScopes, "/CURRENTUSER"},
    {"NorvaneSetup.exe /currentuser /S /allusers", true, false, "", kBothScopes, "/allusers"},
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
    EXPECT_EQ(options.fault, c.fault) << c.line;
    EXPECT_EQ(options.faultyWord, GbkToWideString(c.faultyWord)) << c.line;
  }
}

// The scope and the help switches, in any case; the scope is the user's
// unless /ALLUSERS alone names the machine.
TEST(InstallerCommandLine, ScopeAndHelp) {
  const struct {
    const wchar_t* line;
    InstallScope scope;
    bool help;
    CommandLineFault fault;
  } cases[] = {
      {L"s.exe", InstallScope::kCurrentUser, false, kNoFault},
      {L"s.exe /S /ALLUSERS /D=C:\\a", InstallScope::kAllUsers, false, kNoFault},
      {L"s.exe /allusers /AllUsers", InstallScope::kAllUsers, false, kNoFault},
      {L"s.exe /S /CURRENTUSER", InstallScope::kCurrentUser, false, kNoFault},
      {L"s.exe /CurrentUser", InstallScope::kCurrentUser, false, kNoFault},
      {L"s.exe /ALLUSERS /CURRENTUSER", InstallScope::kCurrentUser, false, kBothScopes},
      {L"s.exe /D=C:\\a /ALLUSERS", InstallScope::kCurrentUser, false, kNoFault},
      {L"s.exe /?", InstallScope::kCurrentUser, true, kNoFault},
      {L"s.exe /h", InstallScope::kCurrentUser, true, kNoFault},
      {L"s.exe /H", InstallScope::kCurrentUser, true, kNoFault},
      {L"s.exe /HELP", InstallScope::kCurrentUser, true, kNoFault},
      {L"s.exe /Help /S", InstallScope::kCurrentUser, true, kNoFault},
      {L"s.exe /??", InstallScope::kCurrentUser, false, kUnknown},
      {L"s.exe /HELPME", InstallScope::kCurrentUser, false, kUnknown},
      {L"s.exe -?", InstallScope::kCurrentUser, false, kUnknown},
      {L"s.exe /D=/?", InstallScope::kCurrentUser, false, kNoFault},
  };
  for (const auto& c : cases) {
    const InstallerOptions options = ParseInstallerCommandLine(c.line);
    const std::string line = testing::PrintToString(std::wstring(c.line));
    EXPECT_EQ(options.scope, c.scope) << line;
    EXPECT_EQ(options.help, c.help) << line;
    EXPECT_EQ(options.fault, c.fault) << line;
  }
}

// /REPAIR in any case, with /S or without; it takes no value, and after /D=
// it is part of the directory.
TEST(InstallerCommandLine, Repair) {
  const struct {
    const wchar_t* line;
    bool repair;
    CommandLineFault fault;
  } cases[] = {
      {L"s.exe", false, kNoFault},
      {L"s.exe /REPAIR", true, kNoFault},
      {L"s.exe /S /repair /D=C:\\a", true, kNoFault},
      {L"s.exe /Repair /Repair", true, kNoFault},
      {L"s.exe /REPAIR=1", false, kMalformed},
      {L"s.exe /REPAIRS", false, kUnknown},
      {L"s.exe \"/REPAIR\"", false, kUnknown},
      {L"s.exe /D=C:\\a /REPAIR", false, kNoFault},
  };
  for (const auto& c : cases) {
    const InstallerOptions options = ParseInstallerCommandLine(c.line);
    const std::string line = testing::PrintToString(std::wstring(c.line));
    EXPECT_EQ(options.repair, c.repair) << line;
    EXPECT_EQ(options.fault, c.fault) << line;
  }
}

// The log's line names the fault and its word as UTF-8, whatever GBK holds.
TEST(InstallerCommandLine, FaultLine) {
  const struct {
    const wchar_t* line;
    const char* logLine;
  } cases[] = {
      {L"s.exe /S /D=C:\\a", ""},
      {L"s.exe /VERYSILENT", "command line: unknown switch /VERYSILENT"},
      {L"s.exe /\x00EB\x2713", "command line: unknown switch /\xC3\xAB\xE2\x9C\x93"},
      {L"s.exe /LOG", "command line: malformed switch /LOG"},
      {L"s.exe /ALLUSERS /CURRENTUSER", "command line: /ALLUSERS and /CURRENTUSER together"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(CommandLineFaultLine(ParseInstallerCommandLine(c.line)), c.logLine)
        << testing::PrintToString(std::wstring(c.line));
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
      // No path, or one no file has: no log (the line is faulty).
      {L"s.exe /LOG= /D=C:\\a", nullptr, L"C:\\a"},
      {L"s.exe /LOG=\"\" /D=C:\\a", nullptr, L"C:\\a"},
      // An unclosed quote runs to the end of the line: no /D= then, and the
      // quote left in the path makes no log.
      {L"s.exe /LOG=\"C:\\a b\\l.txt /D=C:\\a", nullptr, nullptr},
      {L"s.exe /LOG=C:\\1.log /LOG=C:\\2.log", L"C:\\2.log", nullptr},
      {L"s.exe /LOG=C:\\1.log /LOG=", L"C:\\1.log", nullptr},
      {L"s.exe /S /D=C:\\a /LOG=C:\\l.txt", nullptr, L"C:\\a /LOG=C:\\l.txt"},
      // Any case; a faulty word before it does not stop it.
      {L"s.exe /log=C:\\l.txt /LOG C:\\l.txt", L"C:\\l.txt", nullptr},
      {L"s.exe /VERYSILENT /Log=C:\\l.txt", L"C:\\l.txt", nullptr},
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
  EXPECT_EQ(options.fault, kNoFault);
  EXPECT_EQ(options.scope, InstallScope::kCurrentUser);
}

}  // namespace
