// The browse and finish buttons' handlers, with the runtime started as the
// installer starts it. The picker is answered from a second thread; the
// finish handler ends its process, so it runs in a child process.
#include <windows.h>
#include <shlobj.h>

#include <atomic>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "app/steps/InstalledProduct.h"
#include "app/window/InstallerHandlers.h"
#include "app/window/InstallerIdentifiers.h"
#include "app/InstallerMain.h"
#include "runtime/ControlProperties.h"
#include "runtime/FormRuntime.h"
#include "shell/DesktopShortcut.h"
#include "tests/runtime/ChildProcess.h"
#include "tests/support/FolderPicker.h"
#include "tests/support/ShortcutFile.h"
#include "text/TextConversion.h"

namespace {

// The shortcut the installer's call writes for D:\Soft.
ShortcutFile ShortcutForDSoft() {
  ShortcutFile shortcut;
  shortcut.loaded = true;
  shortcut.targetPath = L"D:\\Soft\\Norvane\\Norvane.exe";
  shortcut.workingDirectory = L"D:\\Soft\\Norvane\\";
  shortcut.iconPath = L"D:\\Soft\\Norvane\\Norvane.exe";
  shortcut.iconIndex = 0;
  shortcut.showCommand = 0;
  return shortcut;
}

std::wstring DesktopShortcutPath() {
  return DesktopDirectory() + L"\\Norvane.lnk";
}

int RunChildRoleIfRequested() {
  if (ChildRoleRequested(L"finish")) {
    StartInstallerRuntime();
    LoadWindow(kInstallerWindowId, kInstallerWindowComponentId);
    WriteTextProperty(kInstallerWindowId, kPathEditId, kEditTextProperty, "D:\\Soft");
    WriteIntegerProperty(kInstallerWindowId, kPageContainerId, kCurrentPageProperty, kFinishedPage);
    OnFinishClicked();
    ExitProcess(77);  // not reached: the handler ends the program
  }
  return 0;
}

// Runs before main, so a child never reaches the test runner.
const int kChildRole = RunChildRoleIfRequested();

TEST(InstalledProduct, ExecutablePathBelowTheDirectory) {
  const struct {
    AnsiText directory;
    AnsiText expected;
  } cases[] = {
      {"D:\\Soft", "D:\\Soft\\Norvane\\Norvane.exe"},
      {"D:\\Soft\\", "D:\\Soft\\Norvane\\Norvane.exe"},
      {"C:\\", "C:\\Norvane\\Norvane.exe"},
      {"D:\\Soft/", "D:\\Soft\\Norvane\\Norvane.exe"},
      // 乗 (81 5C) and 運 (DF 5C) end with the byte 0x5C, but not with a
      // backslash: the extractor puts the product below them, and so does
      // the shortcut, with or without a backslash after them.
      {"D:\\\x81\x5C", "D:\\\x81\x5C\\Norvane\\Norvane.exe"},
      {"D:\\\x81\x5C\\", "D:\\\x81\x5C\\Norvane\\Norvane.exe"},
      {"D:\\\xD0\xD2\xDF\x5C", "D:\\\xD0\xD2\xDF\x5C\\Norvane\\Norvane.exe"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(InstalledExecutablePath(c.directory), c.expected) << c.directory;
  }
}

// A relative directory is unpacked below the current directory (the
// installer's own folder): the executable path names that place.
TEST(InstalledProduct, RelativeDirectoryGivesTheAbsolutePath) {
  wchar_t current[MAX_PATH] = {};
  ASSERT_NE(GetCurrentDirectoryW(MAX_PATH, current), 0u);
  AnsiText folder;
  ASSERT_TRUE(WideToGbkExact(current, folder));
  if (folder.back() != '\\') {
    folder += '\\';
  }
  EXPECT_EQ(InstalledExecutablePath("rel\\\xC4\xBF\xC2\xBC"),
            folder + "rel\\\xC4\xBF\xC2\xBC\\Norvane\\Norvane.exe");
  EXPECT_EQ(InstalledExecutablePath(".\\a\\..\\b"), folder + "b\\Norvane\\Norvane.exe");
}

TEST(InstalledProduct, DirectoryWithAndWithoutBackslashGiveTheSameShortcut) {
  for (const AnsiText& directory : {AnsiText("D:\\Soft"), AnsiText("D:\\Soft\\")}) {
    SCOPED_TRACE(directory);
    DeleteFileW(DesktopShortcutPath().c_str());
    EXPECT_TRUE(CreateDesktopShortcut(kProductShortcutName, InstalledExecutablePath(directory)));
    EXPECT_EQ(ReadShortcutFile(DesktopShortcutPath()), ShortcutForDSoft());
  }
  DeleteFileW(DesktopShortcutPath().c_str());
}

TEST(FinishButton, WritesTheShortcutAndEndsWithZero) {
  DeleteFileW(DesktopShortcutPath().c_str());
  const ChildRun run = RunChild(L"\"" + ThisExecutablePath() + L"\" --child-role=finish",
                                FolderOf(ThisExecutablePath()));
  ASSERT_TRUE(run.finished);
  EXPECT_EQ(run.exitCode, 0u);
  EXPECT_EQ(ReadShortcutFile(DesktopShortcutPath()), ShortcutForDSoft());
  DeleteFileW(DesktopShortcutPath().c_str());
}

class BrowseButton : public testing::Test {
 protected:
  void SetUp() override {
    StartInstallerRuntime();
    form = LoadWindow(kInstallerWindowId, kInstallerWindowComponentId);
    ASSERT_NE(form, nullptr);
    PumpPendingMessages();
    WriteTextProperty(kInstallerWindowId, kPathEditId, kEditTextProperty, "D:\\Old");
  }
  void TearDown() override {
    if (IsWindow(form)) {
      DestroyWindow(form);
    }
    PumpPendingMessages();
  }
  static AnsiText PathBox() {
    return ReadTextProperty(kInstallerWindowId, kPathEditId, kEditTextProperty);
  }

  // Clicks "浏览" on this thread; a second thread waits for the picker, runs
  // `meanwhile` with it and presses `button`.
  template <typename Meanwhile>
  void Browse(int button, Meanwhile meanwhile) {
    std::atomic<bool> answered{false};
    std::thread user([&] {
      HWND picker = WaitForFolderPicker(GetCurrentProcessId());
      if (picker == nullptr) {
        return;
      }
      Sleep(200);
      meanwhile(picker);
      PressDialogButton(picker, button);
      answered = true;
    });
    OnBrowseClicked();
    user.join();
    EXPECT_TRUE(answered.load());
  }

  HWND form = nullptr;
};

TEST_F(BrowseButton, CancelClearsThePathBox) {
  Browse(IDCANCEL, [](HWND) {});
  EXPECT_EQ(PathBox(), "");
}

TEST_F(BrowseButton, ChosenFolderFillsThePathBoxWithoutBackslash) {
  // C:\windows\system32, selected in the picker as its own callback selects.
  wchar_t folder[MAX_PATH] = {};
  GetSystemDirectoryW(folder, MAX_PATH);
  char expected[MAX_PATH] = {};
  GetSystemDirectoryA(expected, MAX_PATH);
  Browse(IDOK, [&](HWND picker) {
    SendMessageW(picker, BFFM_SETSELECTIONW, TRUE, reinterpret_cast<LPARAM>(folder));
  });
  EXPECT_EQ(PathBox(), expected);
}

// The picker has no owner: the window stays usable. Closed meanwhile, the
// answer is dropped (a write would be the runtime's fatal error and end this
// process with -1).
TEST_F(BrowseButton, WindowClosedWhileThePickerIsOpenDropsTheAnswer) {
  Browse(IDOK, [&](HWND) {
    PostMessageW(form, WM_CLOSE, 0, 0);
    // The limit guards against a hang only.
    for (int i = 0; i < 3000 && IsWindow(form); ++i) {
      Sleep(10);
    }
  });
  EXPECT_FALSE(IsWindow(form));
  EXPECT_EQ(LoadedWindowHandle(kInstallerWindowId), nullptr);
}

// The installation started meanwhile (here: the page moved on inside the
// picker's loop, as the install handler moves it): the answer would replace
// the path being installed into, and is dropped.
std::atomic<bool> pickerShown;
std::atomic<bool> pageMoved;

// A timer of the GUI thread: the picker's loop dispatches it.
void CALLBACK MovePageOnceThePickerIsShown(HWND, UINT, UINT_PTR id, DWORD) {
  if (!pickerShown || pageMoved) {
    return;
  }
  KillTimer(nullptr, id);
  WriteIntegerProperty(kInstallerWindowId, kPageContainerId, kCurrentPageProperty, kProgressPage);
  pageMoved = true;
}

TEST_F(BrowseButton, PageLeftWhileThePickerIsOpenDropsTheAnswer) {
  pickerShown = false;
  pageMoved = false;
  const UINT_PTR timer = SetTimer(nullptr, 0, 20, MovePageOnceThePickerIsShown);
  ASSERT_NE(timer, 0u);
  Browse(IDOK, [&](HWND) {
    pickerShown = true;
    // The limit guards against a hang only.
    for (int i = 0; i < 3000 && !pageMoved; ++i) {
      Sleep(10);
    }
  });
  KillTimer(nullptr, timer);
  EXPECT_TRUE(pageMoved.load());
  EXPECT_EQ(PathBox(), "D:\\Old");
}

}  // namespace
