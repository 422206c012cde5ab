// CreateDesktopShortcut's rules, each written shortcut read back through the
// shell's own shortcut object. The same cases run in two processes: one
// where the Windows Script Host's shell object is available, and one where
// it is not (its server switched off for the process), which writes through
// the shell's shortcut object instead.
#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "shell/AutomationCalls.h"
#include "shell/DesktopShortcut.h"
#include "shell/ShortcutReadBack.h"
#include "shell/ShortcutWriterWarmUp.h"
#include "tests/support/ShortcutFile.h"
#include "win/ComScopes.h"

namespace {

// 诺文 in GBK and in UTF-16.
const AnsiText kNuoWen = "\xC5\xB5\xCE\xC4";
const std::wstring kNuoWenWide = L"\x8BFA\x6587";
// 软件 in GBK and in UTF-16.
const AnsiText kRuanJian = "\xC8\xED\xBC\xFE";
const std::wstring kRuanJianWide = L"\x8F6F\x4EF6";

std::wstring DesktopFile(const std::wstring& name) {
  return DesktopDirectory() + L"\\" + name;
}

void RemoveDesktopFile(const std::wstring& name) {
  const std::wstring path = DesktopFile(name);
  SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
  DeleteFileW(path.c_str());
}

bool WriteFileWithText(const std::wstring& path, const char* text) {
  HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    return false;
  }
  DWORD written = 0;
  const BOOL ok = WriteFile(file, text, static_cast<DWORD>(strlen(text)), &written, nullptr);
  CloseHandle(file);
  return ok != FALSE;
}

// The shortcut a case expects, with the fields of ShortcutFile.
ShortcutFile Expected(const std::wstring& target, const std::wstring& directory,
                      const std::wstring& iconPath, int iconIndex) {
  ShortcutFile shortcut;
  shortcut.loaded = true;
  shortcut.targetPath = target;
  shortcut.workingDirectory = directory;
  shortcut.iconPath = iconPath;
  shortcut.iconIndex = iconIndex;
  return shortcut;
}

bool AutomationObjectAvailable() {
  const ComInitialization com;
  return static_cast<bool>(CreateAutomationObject(L"WScript.Shell"));
}

class DesktopShortcut : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(DesktopDirectory().empty());
    // The bench's prefix keeps the desktop inside the prefix, never in the
    // Unix home.
    ASSERT_EQ(DesktopDirectory().rfind(L"C:\\", 0), 0u) << "desktop outside drive C:";
  }
};

TEST_F(DesktopShortcut, WriterOfThisProcess) {
  EXPECT_EQ(AutomationObjectAvailable(), NORVANE_EXPECT_AUTOMATION != 0);
}

TEST_F(DesktopShortcut, NamePathAndPropertyRules) {
  struct Case {
    const char* what;
    AnsiText name;
    AnsiText target;
    std::optional<AnsiText> iconLocation;
    std::wstring expectedFile;
    ShortcutFile expected;
  } cases[] = {
      {"installer's call", "Norvane", "D:\\Soft\\Norvane\\Norvane.exe", std::nullopt,
       L"Norvane.lnk",
       Expected(L"D:\\Soft\\Norvane\\Norvane.exe", L"D:\\Soft\\Norvane\\",
                L"D:\\Soft\\Norvane\\Norvane.exe", 0)},
      {"name with a folder and the extension", "C:\\Links\\Tool.lnk", "C:\\Tools\\run.exe",
       std::nullopt, L"Tool.lnk",
       Expected(L"C:\\Tools\\run.exe", L"C:\\Tools\\", L"C:\\Tools\\run.exe", 0)},
      {"extension in capitals kept", "Tool.LNK", "C:\\Tools\\run.exe", std::nullopt, L"Tool.LNK",
       Expected(L"C:\\Tools\\run.exe", L"C:\\Tools\\", L"C:\\Tools\\run.exe", 0)},
      {".lnk inside the name", "a.lnk.b", "C:\\Tools\\run.exe", std::nullopt, L"a.lnk.b",
       Expected(L"C:\\Tools\\run.exe", L"C:\\Tools\\", L"C:\\Tools\\run.exe", 0)},
      {"name ending with a backslash", "C:\\Links\\", "C:\\Tools\\run.exe", std::nullopt, L".lnk",
       Expected(L"C:\\Tools\\run.exe", L"C:\\Tools\\", L"C:\\Tools\\run.exe", 0)},
      {"target without extension", "Run", "C:\\Tools\\run", std::nullopt, L"Run.lnk",
       Expected(L"C:\\Tools\\run", L"C:\\Tools\\", L"SHELL32.dll", 4)},
      {"icon location given", "Run", "C:\\Tools\\run.exe", AnsiText("C:\\Icons\\app.ico,3"),
       L"Run.lnk", Expected(L"C:\\Tools\\run.exe", L"C:\\Tools\\", L"C:\\Icons\\app.ico", 3)},
      {"icon location given empty", "Run", "C:\\Tools\\run", AnsiText(), L"Run.lnk",
       Expected(L"C:\\Tools\\run", L"C:\\Tools\\", L"", 0)},
      // The shell's object stores the target's path normalised; the working
      // directory and the icon keep the empty segment's backslashes.
      {"inner empty segment", "Run", "D:\\Soft\\\\x.exe", std::nullopt, L"Run.lnk",
       Expected(L"D:\\Soft\\x.exe", L"D:\\Soft\\\\", L"D:\\Soft\\\\x.exe", 0)},
      {"GBK name and target", kNuoWen, "D:\\" + kRuanJian + "\\" + kNuoWen + ".exe", std::nullopt,
       kNuoWenWide + L".lnk",
       Expected(L"D:\\" + kRuanJianWide + L"\\" + kNuoWenWide + L".exe",
                L"D:\\" + kRuanJianWide + L"\\",
                L"D:\\" + kRuanJianWide + L"\\" + kNuoWenWide + L".exe", 0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RemoveDesktopFile(c.expectedFile);
    const std::vector<std::wstring> before = WideNamesIn(DesktopDirectory());
    EXPECT_TRUE(CreateDesktopShortcut(c.name, c.target, {}, c.iconLocation));
    std::vector<std::wstring> expectedNames = before;
    expectedNames.push_back(c.expectedFile);
    std::sort(expectedNames.begin(), expectedNames.end());
    EXPECT_EQ(WideNamesIn(DesktopDirectory()), expectedNames);
    EXPECT_EQ(ReadShortcutFile(DesktopFile(c.expectedFile)), c.expected);
    RemoveDesktopFile(c.expectedFile);
  }
}

TEST_F(DesktopShortcut, OptionalValuesWrittenAsGiven) {
  RemoveDesktopFile(L"Tool.lnk");
  EXPECT_TRUE(CreateDesktopShortcut("Tool", "C:\\Tools\\run.exe", "--fast \"x y\"", std::nullopt, 7,
                                    "The " + kNuoWen + " tool", "CTRL+ALT+N"));
  ShortcutFile expected = Expected(L"C:\\Tools\\run.exe", L"C:\\Tools\\", L"C:\\Tools\\run.exe", 0);
  expected.showCommand = 7;
  expected.description = L"The " + kNuoWenWide + L" tool";
  expected.arguments = L"--fast \"x y\"";
  // Wine's script-host shortcut object leaves Hotkey unimplemented (the
  // write fails, and a failed write is ignored); the shell's own object
  // takes it.
  expected.hotkey = NORVANE_EXPECT_AUTOMATION
                        ? WORD{0}
                        : static_cast<WORD>(((HOTKEYF_CONTROL | HOTKEYF_ALT) << 8) | 'N');
  EXPECT_EQ(ReadShortcutFile(DesktopFile(L"Tool.lnk")), expected);
  RemoveDesktopFile(L"Tool.lnk");
}

TEST_F(DesktopShortcut, ExistingFileOfTheNameIsReplaced) {
  ASSERT_TRUE(WriteFileWithText(DesktopFile(L"Tool.lnk"), "not a shortcut"));
  EXPECT_TRUE(CreateDesktopShortcut("Tool", "C:\\Tools\\run.exe"));
  EXPECT_EQ(ReadShortcutFile(DesktopFile(L"Tool.lnk")),
            Expected(L"C:\\Tools\\run.exe", L"C:\\Tools\\", L"C:\\Tools\\run.exe", 0));
  RemoveDesktopFile(L"Tool.lnk");
}

// A target of one segment creates nothing, and the existing file of that
// name stays as it was (it is not deleted first).
TEST_F(DesktopShortcut, TargetWithoutFolderChangesNothing) {
  ASSERT_TRUE(WriteFileWithText(DesktopFile(L"Calc.lnk"), "the user's own file"));
  const std::vector<std::wstring> before = WideNamesIn(DesktopDirectory());
  for (const AnsiText& target : {AnsiText("calc.exe"), AnsiText("calc\\"), AnsiText()}) {
    SCOPED_TRACE(target);
    EXPECT_FALSE(CreateDesktopShortcut("Calc", target));
    EXPECT_EQ(WideNamesIn(DesktopDirectory()), before);
  }
  HANDLE file = CreateFileW(DesktopFile(L"Calc.lnk").c_str(), GENERIC_READ, 0, nullptr,
                            OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  char content[64] = {};
  DWORD read = 0;
  ReadFile(file, content, sizeof(content) - 1, &read, nullptr);
  CloseHandle(file);
  EXPECT_STREQ(content, "the user's own file");
  RemoveDesktopFile(L"Calc.lnk");
}

// The unattended road's shortcut: true only when the file it wrote reads
// back naming the target; the read-back compares full paths without regard
// to case.
TEST_F(DesktopShortcut, VerifiedShortcutIsReadBackThroughTheShell) {
  RemoveDesktopFile(L"Norvane.lnk");
  const AnsiText target = "D:\\Soft\\" + kNuoWen + "\\Norvane.exe";
  EXPECT_TRUE(CreateVerifiedDesktopShortcut("Norvane", target));
  const std::wstring wide = DesktopFile(L"Norvane.lnk");
  char ansi[MAX_PATH * 2] = {};
  WideCharToMultiByte(CP_ACP, 0, wide.c_str(), -1, ansi, sizeof(ansi), nullptr, nullptr);
  const AnsiText written = ansi;
  struct Case {
    AnsiText file;
    AnsiText target;
    bool names;
  } cases[] = {
      {written, target, true},
      {written, "d:\\soft\\" + kNuoWen + "\\NORVANE.EXE", true},
      {written, "D:\\Soft\\\\" + kNuoWen + "\\.\\Norvane.exe", true},
      {written, "D:\\Soft\\Norvane.exe", false},
      {written + ".missing", target, false},
      {"\x81", target, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file + " " + c.target);
    const ComInitialization com;
    EXPECT_EQ(ShortcutFileNamesTarget(c.file, c.target), c.names);
  }
  ASSERT_TRUE(WriteFileWithText(wide, "not a shortcut"));
  {
    const ComInitialization com;
    EXPECT_FALSE(ShortcutFileNamesTarget(written, target));
  }
  // No folder in the target: nothing is written, and the file stays.
  EXPECT_FALSE(CreateVerifiedDesktopShortcut("Norvane", "Norvane.exe"));
  const ComInitialization com;
  EXPECT_FALSE(ShortcutFileNamesTarget(written, target));
  RemoveDesktopFile(L"Norvane.lnk");
}

// The writer readied beforehand writes nothing of its own: no file comes of
// it where none was, and a file at the shortcut's path keeps its bytes and
// time. Held while the writer runs, the shortcut written is the one written
// without it.
TEST_F(DesktopShortcut, AWarmUpWritesNothingAndTheWriterWritesTheSameShortcut) {
  const AnsiText target = "D:\\Soft\\" + kNuoWen + "\\Norvane.exe";
  const std::wstring path = DesktopFile(L"Norvane.lnk");
  RemoveDesktopFile(L"Norvane.lnk");
  ASSERT_TRUE(CreateVerifiedDesktopShortcut("Norvane", target));
  const ShortcutFile withoutWarmUp = ReadShortcutFile(path);
  ASSERT_TRUE(withoutWarmUp.loaded);
  const struct {
    const char* name;
    const char* earlier;  // the file at the path before, or none
  } cases[] = {
      {"no file at the path", nullptr},
      {"a file of the user's at the path", "not a shortcut"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RemoveDesktopFile(L"Norvane.lnk");
    FILETIME before{};
    if (c.earlier != nullptr) {
      ASSERT_TRUE(WriteFileWithText(path, c.earlier));
      WIN32_FILE_ATTRIBUTE_DATA data{};
      ASSERT_TRUE(GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data));
      before = data.ftLastWriteTime;
    }
    { const ShortcutWriterWarmUp warmUp("Norvane", target); }
    WIN32_FILE_ATTRIBUTE_DATA after{};
    const bool there = GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &after) != FALSE;
    ASSERT_EQ(there, c.earlier != nullptr);
    if (there) {
      EXPECT_EQ(CompareFileTime(&after.ftLastWriteTime, &before), 0);
      EXPECT_EQ(after.nFileSizeLow, strlen(c.earlier));
    }
    {
      const ShortcutWriterWarmUp warmUp("Norvane", target);
      EXPECT_TRUE(CreateVerifiedDesktopShortcut("Norvane", target));
    }
    EXPECT_EQ(ReadShortcutFile(path), withoutWarmUp);
  }
  RemoveDesktopFile(L"Norvane.lnk");
}

}  // namespace
