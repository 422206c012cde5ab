// The folder picker behind "浏览" and the shortcut behind "安装完成" on the
// real NorvaneSetup.exe, started and driven from another process as a user
// would: the picker answered through its tree view and buttons, the window
// closed while the picker is open, and the whole road from start to the
// desktop shortcut, which then starts the installed product.
#include <windows.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "tests/e2e/InstallerDriver.h"
#include "tests/support/FileTree.h"
#include "tests/support/FolderPicker.h"
#include "tests/support/ShortcutFile.h"

namespace {

using e2e::InstallerDriver;
using e2e::SetupExecutablePath;
using e2e::Wide;

std::wstring WindowsDirectory() {
  wchar_t folder[MAX_PATH] = {};
  GetWindowsDirectoryW(folder, MAX_PATH);
  return folder;
}

// The picker's tree, as Wine's shell fills it: 桌面 with, last, 我的电脑;
// below it the drives, C: first. End, then Right three times: 我的电脑
// expanded, C: selected and expanded. Typing a name then selects the folder
// of C: whose name starts with it.
void ChooseFolderOfDriveC(HWND picker, const std::wstring& name) {
  FocusPickerTree(picker);
  for (UINT key : {VK_END, VK_RIGHT, VK_RIGHT, VK_RIGHT}) {
    PressTreeKey(picker, key);
  }
  TypeInTree(picker, name);
}

// A visible dialog of the process that is not the picker: a message box
// (the runtime's fatal box among them).
bool MessageBoxShown(DWORD processId) {
  HWND candidate = nullptr;
  while ((candidate = FindWindowExW(nullptr, candidate, L"#32770", nullptr)) != nullptr) {
    DWORD owner = 0;
    GetWindowThreadProcessId(candidate, &owner);
    if (owner == processId && IsWindowVisible(candidate) && PickerTree(candidate) == nullptr) {
      return true;
    }
  }
  return false;
}

class ShellRoad : public testing::Test {
 protected:
  void SetUp() override {
    scratch = std::make_unique<ScratchDirectory>("e2e-shell-case");
    CreateDirectoryA(Temporary().c_str(), nullptr);
    ASSERT_FALSE(DesktopDirectory().empty());
  }
  void TearDown() override {
    driver.reset();
    scratch.reset();
  }

  std::string Temporary() const { return *scratch / "temp"; }

  // Starts the installer with a temporary directory of the case's own.
  void StartInstaller() {
    driver = std::make_unique<InstallerDriver>();
    e2e::Launch launch{SetupExecutablePath(),
                       Wide(scratch->Path()),
                       {{L"TEMP", Wide(Temporary())}, {L"TMP", Wide(Temporary())}}};
    ASSERT_TRUE(driver->Start(launch)) << "no installer window";
  }

  // Presses "浏览" and waits for the picker.
  HWND OpenPicker() {
    EXPECT_TRUE(driver->Press(e2e::kBrowseText));
    HWND picker = WaitForFolderPicker(driver->ProcessId());
    EXPECT_NE(picker, nullptr) << "no folder picker";
    return picker;
  }

  void CloseAndExpectZero() {
    ASSERT_TRUE(driver->Close());
    const std::optional<DWORD> exitCode = driver->WaitForExit();
    ASSERT_TRUE(exitCode.has_value()) << "the installer did not end";
    EXPECT_EQ(*exitCode, 0u);
  }

  std::unique_ptr<ScratchDirectory> scratch;
  std::unique_ptr<InstallerDriver> driver;
};

TEST_F(ShellRoad, CancellingThePickerClearsThePathBox) {
  StartInstaller();
  ASSERT_TRUE(driver->TypePath(L"D:\\Soft"));
  HWND picker = OpenPicker();
  ASSERT_NE(picker, nullptr);
  PressDialogButton(picker, IDCANCEL);
  ASSERT_TRUE(WaitUntilGone(picker));
  EXPECT_EQ(driver->PathText(), std::wstring());
  CloseAndExpectZero();
}

TEST_F(ShellRoad, AFolderChosenInThePickerFillsThePathBoxWithoutBackslash) {
  StartInstaller();
  HWND picker = OpenPicker();
  ASSERT_NE(picker, nullptr);
  const std::wstring windows = WindowsDirectory();  // C:\windows
  ChooseFolderOfDriveC(picker, windows.substr(3));
  Sleep(500);
  CreateDirectoryA("screenshots", nullptr);
  EXPECT_TRUE(e2e::SaveWindowImage(picker, L"screenshots\\folder-picker.bmp"));
  PressDialogButton(picker, IDOK);
  ASSERT_TRUE(WaitUntilGone(picker));
  EXPECT_EQ(driver->PathText(), windows);
  CloseAndExpectZero();
}

// The picker has no owner window: the installer window can be closed while
// it is open. The picker goes with the quit message, its late answer is
// dropped, and the program ends with 0 and no fatal box.
TEST_F(ShellRoad, ClosingTheWindowWhileThePickerIsOpenEndsWithZero) {
  StartInstaller();
  HWND picker = OpenPicker();
  ASSERT_NE(picker, nullptr);
  ASSERT_TRUE(driver->Close());
  bool boxSeen = false;
  std::optional<DWORD> exitCode;
  for (DWORD start = GetTickCount(); GetTickCount() - start < 20000 && !exitCode;) {
    boxSeen = boxSeen || MessageBoxShown(driver->ProcessId());
    exitCode = driver->WaitForExit(50);
  }
  EXPECT_FALSE(boxSeen) << "a message box appeared";
  ASSERT_TRUE(exitCode.has_value()) << "the installer did not end";
  EXPECT_EQ(*exitCode, 0u);
}

// Start, "浏览", a folder chosen, "安装", "安装完成": exit code 0 and the
// shortcut Norvane.lnk on the Wine user's desktop as the installer writes it
// for that folder; started through the shell, it starts the installed
// Norvane.exe.
TEST_F(ShellRoad, FromStartToTheDesktopShortcutThatStartsTheProduct) {
  const std::wstring chosen = L"C:\\NorvaneShellRoad";
  RemoveTree("C:\\NorvaneShellRoad");
  ASSERT_TRUE(CreateDirectoryW(chosen.c_str(), nullptr));
  const std::wstring shortcutPath = DesktopDirectory() + L"\\Norvane.lnk";
  DeleteFileW(shortcutPath.c_str());

  StartInstaller();
  HWND picker = OpenPicker();
  ASSERT_NE(picker, nullptr);
  ChooseFolderOfDriveC(picker, L"NorvaneShellRoad");
  PressDialogButton(picker, IDOK);
  ASSERT_TRUE(WaitUntilGone(picker));
  ASSERT_EQ(driver->PathText(), chosen);

  const e2e::InstallOutcome outcome = driver->PressInstallAndWait();
  ASSERT_FALSE(outcome.timedOut);
  ASSERT_FALSE(outcome.box.has_value());
  ASSERT_TRUE(outcome.finishedPage);
  ASSERT_TRUE(driver->Press(e2e::kFinishText));
  const std::optional<DWORD> exitCode = driver->WaitForExit();
  ASSERT_TRUE(exitCode.has_value()) << "安装完成 did not end the installer";
  EXPECT_EQ(*exitCode, 0u);

  const std::wstring executable = chosen + L"\\Norvane\\Norvane.exe";
  EXPECT_EQ(ReadShortcutFile(shortcutPath), ProductShortcut(chosen));

  const std::wstring started = e2e::ExecutableStartedByShortcut(shortcutPath);
  ASSERT_FALSE(started.empty()) << "the shortcut started no Norvane window";
  EXPECT_EQ(CompareStringOrdinal(started.c_str(), -1, executable.c_str(), -1, TRUE), CSTR_EQUAL);

  DeleteFileW(shortcutPath.c_str());
  EXPECT_TRUE(RemoveTree("C:\\NorvaneShellRoad"));
}

// "安装" pressed while the picker is open: the installation runs inside the
// picker's loop and reaches page 2; the picker's late answer is dropped, so
// "安装完成" puts the shortcut to the directory that was installed into.
TEST_F(ShellRoad, APickerAnswerAfterTheInstallationStartedIsDropped) {
  const std::string installed = *scratch / "typed";
  const std::wstring shortcutPath = DesktopDirectory() + L"\\Norvane.lnk";
  DeleteFileW(shortcutPath.c_str());

  StartInstaller();
  ASSERT_TRUE(driver->TypePath(Wide(installed)));
  HWND picker = OpenPicker();
  ASSERT_NE(picker, nullptr);
  ASSERT_TRUE(driver->Press(e2e::kInstallText));
  bool finished = false;
  for (DWORD start = GetTickCount(); GetTickCount() - start < 60000 && !finished; Sleep(50)) {
    finished = driver->VisiblePage() == e2e::Page::kFinished && driver->Responsive();
  }
  ASSERT_TRUE(finished) << "the installation did not reach page 2";
  ASSERT_TRUE(IsWindowVisible(picker));
  ChooseFolderOfDriveC(picker, WindowsDirectory().substr(3));
  PressDialogButton(picker, IDOK);
  ASSERT_TRUE(WaitUntilGone(picker));
  EXPECT_EQ(driver->PathText(), Wide(installed));
  EXPECT_EQ(driver->VisiblePage(), e2e::Page::kFinished);

  ASSERT_TRUE(driver->Press(e2e::kFinishText));
  const std::optional<DWORD> exitCode = driver->WaitForExit();
  ASSERT_TRUE(exitCode.has_value()) << "安装完成 did not end the installer";
  EXPECT_EQ(*exitCode, 0u);
  const ShortcutFile shortcut = ReadShortcutFile(shortcutPath);
  EXPECT_EQ(shortcut.targetPath, Wide(installed) + L"\\Norvane\\Norvane.exe");
  const DWORD targetAttributes = GetFileAttributesW(shortcut.targetPath.c_str());
  EXPECT_NE(targetAttributes, INVALID_FILE_ATTRIBUTES) << "the shortcut's target is not there";
  EXPECT_EQ(targetAttributes & FILE_ATTRIBUTE_DIRECTORY, 0u);
  DeleteFileW(shortcutPath.c_str());
}

}  // namespace
