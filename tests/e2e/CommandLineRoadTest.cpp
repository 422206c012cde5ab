// NorvaneSetup.exe's command line on the real installer, as a deployment
// tool or a person passes it, under each code page of the table (CTest runs
// these cases in a Chinese (936), an English (1252) and a Japanese (932)
// locale): the switches in any case, /D= naming the product folder itself
// (on both roads),
// a faulty line under /S (87, nothing written, the log's line naming the
// word), and the usage box of /? and of a faulty line without /S.
//
// Everything here is wide: the process code page is the one under test, and
// the words and folders hold Chinese characters it may not hold.
#include <windows.h>
#include <shlobj.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "installation/ExitCodes.h"
#include "tests/e2e/InstallerDriver.h"
#include "tests/runtime/ChildProcess.h"
#include "tests/support/AppsEntryValues.h"
#include "tests/support/FileTree.h"
#include "tests/support/ShortcutFile.h"

namespace {

using e2e::BoxIcon;
using e2e::MessageBoxView;
using e2e::SetupExecutablePath;

// "软件": a folder of Chinese characters.
const std::wstring kWare = L"\x8F6F\x4EF6";
// "用法：NorvaneSetup.exe ": the usage line's start.
const std::wstring kUsageStart = L"\x7528\x6CD5\xFF1ANorvaneSetup.exe ";
// "无法识别的命令行参数：" (a command-line word that is not recognised:)
const std::wstring kUnknownHead =
    L"\x65E0\x6CD5\x8BC6\x522B\x7684\x547D\x4EE4\x884C\x53C2\x6570\xFF1A";
// "Norvane安装包"
const std::wstring kCaption = e2e::kInstallerCaption;

bool Exists(const std::wstring& path) {
  return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::wstring ShortcutPath() {
  return DesktopDirectory() + L"\\Norvane.lnk";
}

// The names in a folder, "." and ".." left out; none when it does not exist.
std::vector<std::wstring> WideNamesIn(const std::wstring& folder) {
  std::vector<std::wstring> names;
  WIN32_FIND_DATAW found{};
  const HANDLE find = FindFirstFileW((folder + L"\\*").c_str(), &found);
  if (find == INVALID_HANDLE_VALUE)
    return names;
  do {
    const std::wstring name = found.cFileName;
    if (name != L"." && name != L"..")
      names.push_back(name);
  } while (FindNextFileW(find, &found));
  FindClose(find);
  return names;
}

// Where the installer keeps its journals (%LOCALAPPDATA%\NorvaneSetup).
std::wstring JournalFolder() {
  wchar_t folder[MAX_PATH] = {};
  if (!SHGetSpecialFolderPathW(nullptr, folder, CSIDL_LOCAL_APPDATA, FALSE))
    return {};
  return std::wstring(folder) + L"\\NorvaneSetup";
}

std::string TextOf(const ByteBlock& bytes) {
  return std::string(bytes.begin(), bytes.end());
}

class CommandLineRoad : public testing::Test {
 protected:
  void SetUp() override {
    wchar_t current[MAX_PATH] = {};
    GetCurrentDirectoryW(MAX_PATH, current);
    root = std::wstring(current) + L"\\e2e-command-line-case";
    RemoveTree(root);
    ASSERT_TRUE(CreateDirectoryW(root.c_str(), nullptr));
    ASSERT_TRUE(CreateDirectoryW(Temporary().c_str(), nullptr));
    ASSERT_FALSE(DesktopDirectory().empty());
    ASSERT_FALSE(JournalFolder().empty());
    DeleteFileW(ShortcutPath().c_str());
    DeleteAppsEntry();
  }
  void TearDown() override {
    DeleteFileW(ShortcutPath().c_str());
    DeleteAppsEntry();
    RemoveTree(root);
  }

  std::wstring Temporary() const { return root + L"\\temp"; }
  std::vector<EnvironmentSetting> Environment() const {
    return {{L"TEMP", Temporary()}, {L"TMP", Temporary()}};
  }

  // "NorvaneSetup.exe arguments" from the case's folder, watched for windows.
  e2e::WatchedRun Run(const std::wstring& arguments) const {
    return e2e::RunWatched(L"\"" + SetupExecutablePath() + L"\" " + arguments, root,
                           Environment());
  }

  // The installer started with arguments, its box read once it shows.
  std::optional<MessageBoxView> StartForBox(e2e::InstallerDriver& driver,
                                            const std::wstring& arguments) const {
    if (!driver.StartCommandLine(L"\"" + SetupExecutablePath() + L"\" " + arguments,
                                 {{}, root, Environment()}))
      return std::nullopt;
    return driver.WaitForMessageBox();
  }

  std::wstring root;
};

// The switches in lower case install silently, log included; a /D= whose
// last component is "Norvane" (any case) is the product folder itself, so
// the Apps entry's InstallLocation passed back as /D= reinstalls the same
// installation, not one below it.
TEST_F(CommandLineRoad, LowerCaseSwitchesAndTheProductFolderNamedByD) {
  const std::wstring directory = root + L"\\" + kWare;
  const std::wstring productFolder = directory + L"\\Norvane";
  const std::wstring log = root + L"\\setup.log";
  const e2e::WatchedRun first =
      Run(L"/s /log=\"" + log + L"\" /d=" + directory + L"\\norvane");
  ASSERT_TRUE(first.finished) << "the installer did not end";
  EXPECT_EQ(first.exitCode, 0u);
  EXPECT_FALSE(first.windowSeen);
  EXPECT_TRUE(Exists(productFolder + L"\\Norvane.exe"));
  EXPECT_FALSE(Exists(productFolder + L"\\Norvane"));
  EXPECT_TRUE(Exists(ShortcutPath()));
  EXPECT_NE(TextOf(ReadWholeFile(log)).find("exit code: 0\r\n"), std::string::npos);

  const std::optional<std::wstring> location = AppsEntryText(L"InstallLocation");
  ASSERT_TRUE(location.has_value());
  EXPECT_TRUE(CompareStringOrdinal(location->c_str(), -1, productFolder.c_str(), -1, TRUE) ==
              CSTR_EQUAL)
      << testing::PrintToString(*location);
  for (const std::wstring& passedBack : {*location, directory + L"\\NORVANE\\"}) {
    SCOPED_TRACE(testing::PrintToString(passedBack));
    const e2e::WatchedRun again = Run(L"/S /D=" + passedBack);
    ASSERT_TRUE(again.finished) << "the installer did not end";
    EXPECT_EQ(again.exitCode, 0u);
    EXPECT_TRUE(e2e::WaitForLeftoverFinisher(directory));
    EXPECT_EQ(WideNamesIn(directory), std::vector<std::wstring>{L"Norvane"});
    EXPECT_FALSE(Exists(productFolder + L"\\Norvane"));
    EXPECT_EQ(AppsEntryText(L"InstallLocation"), location);
  }
  const std::optional<std::wstring> quiet = AppsEntryText(L"QuietUninstallString");
  ASSERT_TRUE(quiet.has_value());
  const ChildRun removal = RunChild(*quiet, root, nullptr, 60000, Environment());
  e2e::WaitForProcessesNamed(L"Uninstall.exe");
  EXPECT_EQ(removal.exitCode, 0u);
  EXPECT_FALSE(Exists(productFolder));
}

// Without /S, /D= (any case) fills the path box, the product folder named
// by its directory above it; what the box shows is what "安装" installs
// under, so both roads reach the same folder.
TEST_F(CommandLineRoad, TheWindowsPathBoxGetsTheDirectoryThatDNames) {
  const std::wstring directory = root + L"\\" + kWare;
  const struct {
    std::wstring arguments;
    std::wstring pathBox;
  } cases[] = {
      {L"/d=" + directory + L"\\NORVANE", directory},
      {L"/D=" + directory + L"\\Norvane\\", directory},
      {L"/D=" + directory, directory},
      {L"/D=" + directory + L"\\Norvane Apps", directory + L"\\Norvane Apps"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.arguments));
    e2e::InstallerDriver driver;
    ASSERT_TRUE(driver.StartWithArguments({SetupExecutablePath(), root, Environment()},
                                          c.arguments))
        << "no installer window";
    EXPECT_EQ(driver.PathText(), c.pathBox);
    ASSERT_TRUE(driver.Close());
    EXPECT_EQ(driver.WaitForExit(), 0u);
  }
  EXPECT_FALSE(Exists(directory));
}

// A line that is not the installer's under /S: 87 at once, no window, and
// nothing written (no product, no archive copy, no Apps entry, no journal,
// no shortcut), the log's one line naming the word.
TEST_F(CommandLineRoad, AFaultyLineUnderSilentEndsWith87HavingWrittenNothing) {
  const std::wstring directory = root + L"\\never";
  const std::wstring log = root + L"\\setup.log";
  const std::wstring logSwitch = L"/LOG=\"" + log + L"\"";
  const struct {
    std::wstring arguments;
    const char* line;
  } cases[] = {
      {L"/S /VERYSILENT " + logSwitch + L" /D=" + directory,
       "command line: unknown switch /VERYSILENT, nothing written"},
      {L"/S " + logSwitch + L" /SUPPRESSMSGBOXES /D=" + directory,
       "command line: unknown switch /SUPPRESSMSGBOXES, nothing written"},
      // "/选项" (option): the word as it stood, in UTF-8.
      {L"/S " + logSwitch + L" /\x9009\x9879 /D=" + directory,
       "command line: unknown switch /\xE9\x80\x89\xE9\xA1\xB9, nothing written"},
      {L"/S " + logSwitch + L" /S=1 /D=" + directory,
       "command line: malformed switch /S=1, nothing written"},
      {L"/S " + logSwitch + L" /D " + directory, "command line: malformed switch /D, nothing written"},
      {L"/s " + logSwitch + L" /allusers /currentuser /D=" + directory,
       "command line: /ALLUSERS and /CURRENTUSER together, nothing written"},
  };
  const std::vector<std::wstring> journalsBefore = WideNamesIn(JournalFolder());
  const std::vector<std::wstring> rootBefore = WideNamesIn(root);
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.arguments));
    const e2e::WatchedRun run = Run(c.arguments);
    ASSERT_TRUE(run.finished) << "the installer did not end";
    EXPECT_EQ(run.exitCode, static_cast<DWORD>(kSetupBadCommandLine));
    EXPECT_FALSE(run.windowSeen);
    EXPECT_FALSE(Exists(directory));
    EXPECT_EQ(WideNamesIn(Temporary()), std::vector<std::wstring>{});
    EXPECT_FALSE(AppsEntryExists());
    EXPECT_FALSE(Exists(ShortcutPath()));
    EXPECT_EQ(WideNamesIn(JournalFolder()), journalsBefore);
    std::vector<std::wstring> rootNow = WideNamesIn(root);
    std::erase(rootNow, std::wstring(L"setup.log"));
    EXPECT_EQ(rootNow, rootBefore);
    const std::string text = TextOf(ReadWholeFile(log));
    EXPECT_NE(text.find("\r\n" + std::string(c.line) + "\r\nexit code: 87\r\n"), std::string::npos)
        << text;
    ASSERT_TRUE(DeleteFileW(log.c_str()));
  }
}

// /? (and /h, /HELP in any case) shows the usage box: the switches and the
// exit codes, caption "Norvane安装包", the information icon, one OK; then
// the run ends with 0, nothing written. Without /S a faulty line shows the
// same box with the error icon, its word first, and ends with 87.
TEST_F(CommandLineRoad, TheUsageBoxOfHelpAndOfAFaultyLine) {
  // "0\t安装成功", "87\t命令行或安装目录无效", "/S  静默安装，不显示任何窗口"
  const std::vector<std::wstring> lines = {
      L"0\t\x5B89\x88C5\x6210\x529F",
      L"87\t\x547D\x4EE4\x884C\x6216\x5B89\x88C5\x76EE\x5F55\x65E0\x6548",
      L"/S  \x9759\x9ED8\x5B89\x88C5\xFF0C\x4E0D\x663E\x793A\x4EFB\x4F55\x7A97\x53E3",
  };
  std::wstring helpText;
  for (const wchar_t* arguments : {L"/?", L"/h", L"/HeLp", L"/S /? /D=C:\\never"}) {
    SCOPED_TRACE(testing::PrintToString(std::wstring(arguments)));
    e2e::InstallerDriver driver;
    const std::optional<MessageBoxView> box = StartForBox(driver, arguments);
    ASSERT_TRUE(box.has_value()) << "no usage box";
    EXPECT_EQ(box->caption, kCaption);
    EXPECT_EQ(box->icon, BoxIcon::kInformation) << e2e::BoxIconName(box->icon);
    EXPECT_EQ(box->buttons.size(), 1u);
    EXPECT_TRUE(box->text.starts_with(kUsageStart)) << testing::PrintToString(box->text);
    for (const std::wstring& line : lines)
      EXPECT_NE((L"\r\n" + box->text + L"\r\n").find(L"\r\n" + line + L"\r\n"), std::wstring::npos)
          << testing::PrintToString(line);
    if (helpText.empty()) {
      helpText = box->text;
      const char* codePage = std::getenv("NORVANE_TEST_CODE_PAGE");
      if (codePage == nullptr || std::string(codePage) == "936") {
        CreateDirectoryW(L"screenshots", nullptr);
        EXPECT_TRUE(e2e::SaveWindowImage(box->handle, L"screenshots\\box-usage.bmp"));
      }
    }
    EXPECT_EQ(box->text, helpText);
    ASSERT_TRUE(driver.DismissMessageBox(*box));
    EXPECT_EQ(driver.WaitForExit(), 0u);
  }

  e2e::InstallerDriver driver;
  const std::optional<MessageBoxView> box =
      StartForBox(driver, L"/VERYSILENT /D=" + root + L"\\never");
  ASSERT_TRUE(box.has_value()) << "no box for the faulty line";
  EXPECT_EQ(box->caption, kCaption);
  EXPECT_EQ(box->icon, BoxIcon::kError) << e2e::BoxIconName(box->icon);
  EXPECT_EQ(box->text, kUnknownHead + L"/VERYSILENT\r\n\r\n" + helpText);
  EXPECT_TRUE(e2e::SavePicture(box->handle, L"box-usage-fault"));
  ASSERT_TRUE(driver.DismissMessageBox(*box));
  EXPECT_EQ(driver.WaitForExit(), static_cast<DWORD>(kSetupBadCommandLine));
  EXPECT_EQ(WideNamesIn(Temporary()), std::vector<std::wstring>{});
  EXPECT_FALSE(Exists(root + L"\\never"));
  EXPECT_FALSE(AppsEntryExists());
}

}  // namespace
