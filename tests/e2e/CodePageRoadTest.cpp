// The same installation on every ANSI code page the installer meets. CTest
// runs these cases once per code page of its table (tests/e2e/
// CMakeLists.txt): in a Chinese (936), an English (1252) and a Japanese
// (932) locale, and, for UTF-8 (65001), from a copy of this executable that
// drives a copy of the installer, both with a manifest that asks for UTF-8.
// The installer started from here takes this process's locale (a Wine child
// gets its parent's, whatever its environment says).
//
// Each road installs into a directory with Chinese characters, typed into the
// box or given with /D=, and the tree read back by wide names holds exactly
// the archive's names decoded from code page 936, with the archive's bytes;
// the desktop shortcut names the installed Norvane.exe, with an absolute
// working directory, and starts it. Beside the product lie the uninstaller
// and the installation's record; the Apps entry's QuietUninstallString then
// removes all of it, the shortcut and the entry, and the directories the
// installation created. Everything here is wide: the process code page of
// this test is the one under test.
#include <windows.h>

#include <unzip.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "installation/ExitCodes.h"
#include "tests/e2e/InstallerDriver.h"
#include "tests/support/AppsEntryValues.h"
#include "tests/support/FileTree.h"
#include "tests/support/ShortcutFile.h"

namespace {

// "软件", "诺文 软件" (two words), "幸乗" (乗 = 81 5C), "幸運" (運 = DF 5C): folders
// whose last GBK byte is a backslash byte.
const std::wstring kWare = L"\x8F6F\x4EF6";
const std::wstring kSoftware = L"\x8BFA\x6587 " + kWare;
const std::wstring kEndingInJou = L"\x5E78\x4E57";
const std::wstring kEndingInUn = L"\x5E78\x904B";
// "相对目录\子目录": a relative directory.
const std::wstring kRelative = L"\x76F8\x5BF9\x76EE\x5F55\\\x5B50\x76EE\x5F55";
// "Ā目录": U+0100 has no GBK form; best fit would make it the GBK letter
// "ā" (U+0101), a look-alike folder.
const std::wstring kWithoutGbkForm = L"\x0100\x76EE\x5F55";
const std::wstring kLookAlike = L"\x0101\x76EE\x5F55";

std::wstring FromUnixPath(std::string unixPath) {
  std::replace(unixPath.begin(), unixPath.end(), '/', '\\');
  return L"Z:" + std::wstring(unixPath.begin(), unixPath.end());
}

// The installer this run drives: the build's NorvaneSetup.exe, or the copy
// NORVANE_E2E_SETUP_EXE names (a Unix path).
std::wstring InstallerUnderTest() {
  const char* named = std::getenv("NORVANE_E2E_SETUP_EXE");
  return named != nullptr && *named != '\0' ? FromUnixPath(named) : e2e::SetupExecutablePath();
}

// The product archive's tree as it must land: names decoded from code page
// 936 (every entry name is GBK), "/" made "\", every folder that holds an
// entry, and each file's unpacked bytes.
WideTreeSnapshot ArchiveTree() {
  WideTreeSnapshot tree;
  unzFile archive = unzOpen64(NORVANE_PRODUCT_ARCHIVE_PATH);
  if (archive == nullptr) {
    return tree;
  }
  for (int status = unzGoToFirstFile(archive); status == UNZ_OK;
       status = unzGoToNextFile(archive)) {
    char name[512] = {};
    unz_file_info info{};
    unzGetCurrentFileInfo(archive, &info, name, sizeof name, nullptr, 0, nullptr, 0);
    wchar_t wide[512] = {};
    MultiByteToWideChar(936, MB_ERR_INVALID_CHARS, name, -1, wide, 512);
    std::wstring path = wide;
    std::replace(path.begin(), path.end(), L'/', L'\\');
    const bool isDirectory = !path.empty() && path.back() == L'\\';
    if (isDirectory) {
      path.pop_back();
    }
    for (std::size_t cut = path.find(L'\\'); cut != std::wstring::npos;
         cut = path.find(L'\\', cut + 1)) {
      tree[path.substr(0, cut)].isDirectory = true;
    }
    WideTreeEntry& entry = tree[path];
    entry.isDirectory = isDirectory;
    if (!isDirectory && unzOpenCurrentFile(archive) == UNZ_OK) {
      entry.content.resize(info.uncompressed_size);
      unzReadCurrentFile(archive, entry.content.data(), info.uncompressed_size);
      unzCloseCurrentFile(archive);
    }
  }
  unzClose(archive);
  return tree;
}

const WideTreeSnapshot& ExpectedTree() {
  static const WideTreeSnapshot tree = ArchiveTree();
  return tree;
}

std::wstring ShortcutPath() {
  return DesktopDirectory() + L"\\Norvane.lnk";
}

bool Exists(const std::wstring& path) {
  return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// The path with every component in its long form; the path itself when it
// does not exist.
std::wstring LongPathOf(const std::wstring& path) {
  wchar_t buffer[MAX_PATH * 2] = {};
  const DWORD length = GetLongPathNameW(path.c_str(), buffer, MAX_PATH * 2);
  return length == 0 || length >= MAX_PATH * 2 ? path : std::wstring(buffer, length);
}

bool SamePath(const std::wstring& a, const std::wstring& b) {
  return CompareStringOrdinal(a.c_str(), -1, b.c_str(), -1, TRUE) == CSTR_EQUAL;
}

class CodePageRoad : public testing::Test {
 protected:
  void SetUp() override {
    wchar_t current[MAX_PATH] = {};
    GetCurrentDirectoryW(MAX_PATH, current);
    root = std::wstring(current) + L"\\e2e-codepage-case";
    RemoveTree(root);
    ASSERT_TRUE(CreateDirectoryW(root.c_str(), nullptr));
    ASSERT_TRUE(CreateDirectoryW(Temporary().c_str(), nullptr));
    ASSERT_FALSE(ExpectedTree().empty()) << "the product archive cannot be read";
    ASSERT_FALSE(DesktopDirectory().empty());
    DeleteFileW(ShortcutPath().c_str());
    // The prefix is shared: an installation another test left standing
    // keeps an entry of its own, which the uninstaller here would rightly
    // promote to the main key once this case's entry goes.
    DeleteAppsEntry();
  }
  void TearDown() override {
    DeleteFileW(ShortcutPath().c_str());
    RemoveTree(root);
  }

  std::wstring Temporary() const { return root + L"\\temp"; }
  std::vector<EnvironmentSetting> TemporaryEnvironment() const {
    return {{L"TEMP", Temporary()}, {L"TMP", Temporary()}};
  }

  // The window's road: the directory typed into the box, "安装", "安装完成".
  void InstallThroughTheWindow(const std::wstring& installer, const std::wstring& directory) {
    e2e::InstallerDriver driver;
    ASSERT_TRUE(driver.Start({installer, root, TemporaryEnvironment()})) << "no installer window";
    ASSERT_TRUE(driver.TypePath(directory));
    const e2e::InstallOutcome outcome = driver.PressInstallAndWait();
    ASSERT_FALSE(outcome.box.has_value())
        << "a message box: " << testing::PrintToString(outcome.box->text);
    ASSERT_TRUE(outcome.finishedPage);
    ASSERT_TRUE(driver.Press(e2e::kFinishText));
    ASSERT_EQ(driver.WaitForExit(), 0u);
  }

  // The unattended road: "installer /S /D=directory", started from the case's
  // folder; the exit code.
  std::optional<DWORD> InstallUnattended(const std::wstring& installer,
                                         const std::wstring& directory) {
    const ChildRun run = RunChild(L"\"" + installer + L"\" /S /D=" + directory, root, nullptr,
                                  60000, TemporaryEnvironment());
    if (!run.finished) {
      return std::nullopt;
    }
    return run.exitCode;
  }

  // The Apps entry's QuietUninstallString, read back from the registry and
  // started as Windows starts it; its exit code once it and its finishing
  // copy have ended.
  std::optional<DWORD> UninstallQuietly() {
    const std::optional<std::wstring> command = AppsEntryText(L"QuietUninstallString");
    if (!command) {
      return std::nullopt;
    }
    const ChildRun run = RunChild(*command, root, nullptr, 60000, TemporaryEnvironment());
    e2e::WaitForProcessesNamed(L"Uninstall.exe");
    if (!run.finished) {
      return std::nullopt;
    }
    return run.exitCode;
  }

  // The product under `installed` (the absolute directory it went into) is
  // the archive's tree, the archive copy is whole, and the desktop shortcut
  // names the installed program, with its folder as working directory, and
  // starts it.
  void ExpectInstalled(const std::wstring& installed) {
    WideTreeSnapshot tree = SnapshotWideTree(installed);
    const auto uninstaller = tree.find(L"Norvane\\Uninstall.exe");
    ASSERT_NE(uninstaller, tree.end()) << "no uninstaller";
    EXPECT_TRUE(uninstaller->second.content ==
                ReadWholeFile(std::string(NORVANE_UNINSTALLER_PATH)));
    tree.erase(uninstaller);
    EXPECT_EQ(tree.erase(L"Norvane\\Uninstall.dat"), 1u) << "no record";
    EXPECT_EQ(tree, ExpectedTree());
    EXPECT_TRUE(ReadWholeFile(Temporary() + L"\\Norvane.zip") ==
                ReadWholeFile(std::string(NORVANE_PRODUCT_ARCHIVE_PATH)));
    const ShortcutFile expected = ProductShortcut(installed);
    const std::wstring& executable = expected.targetPath;
    ShortcutFile shortcut = ReadShortcutFile(ShortcutPath());
    // Where the process code page cannot hold the target, the file names it
    // by its short form (shell/ShortcutTarget.h): the same file.
    EXPECT_EQ(LongPathOf(shortcut.targetPath), executable) << shortcut.targetPath;
    shortcut.targetPath = LongPathOf(shortcut.targetPath);
    EXPECT_EQ(shortcut, expected);
    const std::wstring started = e2e::ExecutableStartedByShortcut(ShortcutPath());
    EXPECT_TRUE(SamePath(started, executable)) << testing::PrintToString(started);

    EXPECT_EQ(UninstallQuietly(), 0u);
    EXPECT_FALSE(Exists(installed)) << "the installation's folders are left";
    EXPECT_FALSE(Exists(ShortcutPath()));
    EXPECT_FALSE(AppsEntryExists());
    DeleteFileW(ShortcutPath().c_str());
  }

  std::wstring root;
};

// Folders ending in 乗 and in 運, typed into the box and given with /D=: the
// product lands below them, and so does the shortcut (not in "幸乗Norvane",
// where the trailing 0x5C byte would put it).
TEST_F(CodePageRoad, WindowAndUnattendedInstallIntoChineseFolders) {
  for (const std::wstring& ending : {kEndingInJou, kEndingInUn}) {
    const std::wstring byWindow = root + L"\\" + kSoftware + L"\\" + ending;
    InstallThroughTheWindow(InstallerUnderTest(), byWindow);
    ExpectInstalled(byWindow);

    const std::wstring unattended = root + L"\\" + kWare + L"\\" + ending;
    ASSERT_TRUE(DeleteFileW((Temporary() + L"\\Norvane.zip").c_str()));
    EXPECT_EQ(InstallUnattended(InstallerUnderTest(), unattended), 0u);
    ExpectInstalled(unattended);
    ASSERT_TRUE(DeleteFileW((Temporary() + L"\\Norvane.zip").c_str()));

    // Again over the window's installation: every file moved aside by its
    // GBK name plus ".~replaced", replaced, and the copies deleted.
    EXPECT_EQ(InstallUnattended(InstallerUnderTest(), byWindow), 0u);
    ExpectInstalled(byWindow);
    ASSERT_TRUE(DeleteFileW((Temporary() + L"\\Norvane.zip").c_str()));
  }
}

// A relative directory lies below the installer's own folder (not below the
// folder it was started from), and the shortcut's target and working
// directory are absolute paths there.
TEST_F(CodePageRoad, RelativeDirectoriesGiveAbsoluteShortcuts) {
  const std::wstring folder = root + L"\\setup";
  const std::wstring installer = folder + L"\\NorvaneSetup.exe";
  ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr));
  ASSERT_TRUE(CopyFileW(InstallerUnderTest().c_str(), installer.c_str(), TRUE));

  InstallThroughTheWindow(installer, kRelative);
  ExpectInstalled(folder + L"\\" + kRelative);

  ASSERT_TRUE(DeleteFileW((Temporary() + L"\\Norvane.zip").c_str()));
  EXPECT_EQ(InstallUnattended(installer, kEndingInUn), 0u);
  ExpectInstalled(folder + L"\\" + kEndingInUn);
  EXPECT_FALSE(Exists(root + L"\\" + kEndingInUn));
}

// A directory with a character GBK cannot hold: never installed into, nor
// into its look-alike. /S ends with the bad command line's code having
// written nothing; the window
// shows the failure box and goes back to the directory page.
TEST_F(CodePageRoad, ADirectoryGbkCannotHoldIsRefused) {
  const std::wstring directory = root + L"\\" + kWithoutGbkForm;
  EXPECT_EQ(InstallUnattended(InstallerUnderTest(), directory),
            static_cast<DWORD>(kSetupBadCommandLine));
  EXPECT_EQ(WideNamesIn(root), std::vector<std::wstring>{L"temp"});
  EXPECT_EQ(WideNamesIn(Temporary()), std::vector<std::wstring>{});

  e2e::InstallerDriver driver;
  ASSERT_TRUE(driver.Start({InstallerUnderTest(), root, TemporaryEnvironment()}));
  ASSERT_TRUE(driver.TypePath(directory));
  const e2e::InstallOutcome outcome = driver.PressInstallAndWait();
  ASSERT_TRUE(outcome.box.has_value()) << "no failure box";
  // "安装失败，请检查安装路径后重试", caption "信息"
  EXPECT_EQ(outcome.box->text,
            L"\x5B89\x88C5\x5931\x8D25\xFF0C\x8BF7\x68C0\x67E5\x5B89\x88C5\x8DEF"
            L"\x5F84\x540E\x91CD\x8BD5");
  EXPECT_EQ(outcome.box->caption, L"\x4FE1\x606F");
  ASSERT_TRUE(driver.DismissMessageBox(*outcome.box));
  EXPECT_EQ(driver.VisiblePage(), e2e::Page::kDirectory);
  ASSERT_TRUE(driver.Close());
  EXPECT_EQ(driver.WaitForExit(), 0u);
  EXPECT_EQ(WideNamesIn(root), std::vector<std::wstring>{L"temp"});
  EXPECT_FALSE(Exists(root + L"\\" + kLookAlike));
  EXPECT_FALSE(Exists(DesktopDirectory() + L"\\Norvane.lnk"));
}

}  // namespace
