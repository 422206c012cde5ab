// One installation at a time, and none over a running product, on the real
// NorvaneSetup.exe and Uninstall.exe: started while another installation
// unpacks (a copy of the installer with a large product, held half-way at a
// pause point, holding the installation lock), and while the installed
// Norvane.exe runs. Under /S each ends at once with its code
// (installation/ExitCodes.h), shows nothing and changes nothing; through
// the window (安装) and the uninstaller's question each says so in an
// information box and changes nothing, the window staying on its directory
// page.
#include <windows.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "installation/ExitCodes.h"
#include "tests/e2e/InstallerDriver.h"
#include "tests/e2e/ZeroEntryProduct.h"
#include "tests/runtime/ChildProcess.h"
#include "tests/support/AppsEntryValues.h"
#include "tests/support/FileTree.h"
#include "tests/support/ShortcutFile.h"
#include "win/UniqueHandle.h"

namespace {

using e2e::BoxIcon;
using e2e::InstallerDriver;
using e2e::MessageBoxView;
using e2e::SetupExecutablePath;
using e2e::Wide;

// "另一个 Norvane 安装或卸载正在进行，请稍后重试"
constexpr wchar_t kAnotherRuns[] =
    L"\x53E6\x4E00\x4E2A Norvane \x5B89\x88C5\x6216\x5378\x8F7D\x6B63\x5728\x8FDB\x884C\xFF0C"
    L"\x8BF7\x7A0D\x540E\x91CD\x8BD5";
// "Norvane 正在运行，请关闭后重试"
constexpr wchar_t kProductRuns[] =
    L"Norvane \x6B63\x5728\x8FD0\x884C\xFF0C\x8BF7\x5173\x95ED\x540E\x91CD\x8BD5";
// The captions: the installer's "信息", the uninstaller's "Norvane卸载".
constexpr wchar_t kInformationCaption[] = L"\x4FE1\x606F";
constexpr wchar_t kUninstallerCaption[] = L"Norvane\x5378\x8F7D";
// "是(&Y)" of the uninstaller's question, and MB_OK's "确定".
constexpr wchar_t kYes[] = L"\x662F(&Y)";
constexpr wchar_t kOk[] = L"\x786E\x5B9A";

std::wstring ShortcutPath() {
  return DesktopDirectory() + L"\\Norvane.lnk";
}

// What one run without a window did.
using SilentRun = e2e::WatchedRun;

class OneAtATime : public testing::Test {
 protected:
  void SetUp() override {
    scratch = std::make_unique<ScratchDirectory>("e2e-one-at-a-time-case");
    ASSERT_TRUE(CreateDirectoryA(Temporary().c_str(), nullptr));
    ASSERT_FALSE(DesktopDirectory().empty());
    DeleteFileW(ShortcutPath().c_str());
    DeleteAppsEntry();
  }
  void TearDown() override {
    if (held) {
      TerminateProcess(held.Get(), 1);
      WaitForSingleObject(held.Get(), INFINITE);
    }
    e2e::WaitForProcessesNamed(L"Uninstall.exe");
    DeleteFileW(ShortcutPath().c_str());
    DeleteAppsEntry();
    scratch.reset();
  }

  std::string Temporary() const { return *scratch / "temp"; }
  std::string Installed() const { return *scratch / "installed"; }
  std::wstring Uninstaller() const { return Wide(Installed() + "\\Norvane\\Uninstall.exe"); }
  std::vector<EnvironmentSetting> Environment() const {
    return {{L"TEMP", Wide(Temporary())}, {L"TMP", Wide(Temporary())}};
  }
  e2e::Launch WindowLaunch() const {
    return {SetupExecutablePath(), Wide(scratch->Path()), Environment()};
  }

  SilentRun RunSilently(const std::wstring& commandLine) {
    return e2e::RunWatched(commandLine, Wide(scratch->Path()), Environment());
  }

  SilentRun InstallSilently(const std::string& directory) {
    return RunSilently(L"\"" + SetupExecutablePath() + L"\" /S /D=" + Wide(directory));
  }

  // A run under /S: the code given, no window.
  void ExpectSilentEnd(const std::wstring& commandLine, std::int32_t exitCode) {
    const SilentRun run = RunSilently(commandLine);
    ASSERT_TRUE(run.finished) << "did not end";
    EXPECT_EQ(run.exitCode, static_cast<DWORD>(exitCode));
    EXPECT_FALSE(run.windowSeen);
  }

  // "安装" into the installed directory shows the information box with
  // text (saved as the picture named); the window stays on the directory
  // page and closes with 0.
  void ExpectInstallRefused(const std::wstring& text, const wchar_t* picture) {
    InstallerDriver installer;
    ASSERT_TRUE(installer.Start(WindowLaunch())) << "no installer window";
    ASSERT_TRUE(installer.TypePath(Wide(Installed())));
    const e2e::InstallOutcome outcome = installer.PressInstallAndWait();
    ASSERT_TRUE(outcome.box.has_value()) << "no box";
    ExpectBox(*outcome.box, kInformationCaption, text);
    EXPECT_TRUE(e2e::SavePicture(outcome.box->handle, picture));
    EXPECT_EQ(installer.VisiblePage(), e2e::Page::kDirectory);
    ASSERT_TRUE(installer.DismissMessageBox(*outcome.box));
    EXPECT_EQ(installer.VisiblePage(), e2e::Page::kDirectory);
    EXPECT_EQ(installer.BarPosition(), 0);
    ASSERT_TRUE(installer.Close());
    EXPECT_EQ(installer.WaitForExit(), 0u);
  }

  // The uninstaller started as the Apps list starts it, answered 是: the
  // information box with text (saved as the picture named), then the code
  // given.
  void ExpectUninstallRefused(const std::wstring& text, std::int32_t exitCode,
                              const wchar_t* picture) {
    const std::optional<std::wstring> command = AppsEntryText(L"UninstallString");
    ASSERT_TRUE(command.has_value());
    InstallerDriver uninstaller;
    ASSERT_TRUE(uninstaller.StartCommandLine(*command, {{}, Wide(scratch->Path()), Environment()}));
    const std::optional<MessageBoxView> question = uninstaller.WaitForMessageBox();
    ASSERT_TRUE(question.has_value()) << "no question";
    ASSERT_TRUE(uninstaller.AnswerMessageBox(*question, kYes));
    const std::optional<MessageBoxView> box = uninstaller.WaitForMessageBox();
    ASSERT_TRUE(box.has_value()) << "no box";
    ExpectBox(*box, kUninstallerCaption, text);
    EXPECT_TRUE(e2e::SavePicture(box->handle, picture));
    ASSERT_TRUE(uninstaller.DismissMessageBox(*box));
    EXPECT_EQ(uninstaller.WaitForExit(), static_cast<DWORD>(exitCode));
  }

  static void ExpectBox(const MessageBoxView& box, const wchar_t* caption,
                        const std::wstring& text) {
    EXPECT_EQ(box.caption, caption);
    EXPECT_EQ(box.text, text);
    EXPECT_EQ(box.buttons, std::vector<std::wstring>{kOk});
    EXPECT_EQ(box.icon, BoxIcon::kInformation) << e2e::BoxIconName(box.icon);
  }

  // Everything the cases may change: the scratch folder (the installation,
  // the temporary directory), the shortcut and the entry.
  struct State {
    FileTreeSnapshot tree;
    ByteBlock shortcut;
    std::optional<std::wstring> entryLocation;
    bool operator==(const State&) const = default;
  };
  State Now() const {
    return {SnapshotTree(scratch->Path()), ReadWholeFile(ShortcutPath()),
            AppsEntryText(L"InstallLocation")};
  }

  // The copy of the installer with the large product started under /S into
  // "big", held half-way through that file (tests/e2e/ZeroEntryProduct.h):
  // an installation that holds the lock for as long as the case needs.
  void HoldAnInstallationHalfWay() {
    const std::string signal = *scratch / "held";
    std::wstring commandLine =
        L"\"" + e2e::ZeroEntrySetupPath() + L"\" /S /D=" + Wide(*scratch / "big");
    std::vector<EnvironmentSetting> settings = e2e::HeldHalfWayThroughTheLargeFile(Wide(signal));
    for (const EnvironmentSetting& setting : Environment())
      settings.push_back(setting);
    std::wstring environment = EnvironmentBlockWith(settings);
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION started{};
    ASSERT_TRUE(CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE,
                               CREATE_UNICODE_ENVIRONMENT, environment.data(),
                               Wide(scratch->Path()).c_str(), &startup, &started));
    held = UniqueHandle(started.hProcess);
    CloseHandle(started.hThread);
    // The limit guards against a hang only.
    const ULONGLONG deadline = GetTickCount64() + 60000;
    while (!PathExists(signal) && GetTickCount64() < deadline &&
           WaitForSingleObject(held.Get(), 10) == WAIT_TIMEOUT) {
    }
    ASSERT_TRUE(PathExists(signal)) << "the large installation was never held half-way";
  }

  // The held installation killed, as the task manager ends it.
  void KillTheHeldInstallation() {
    TerminateProcess(held.Get(), 1);
    WaitForSingleObject(held.Get(), INFINITE);
    held.Reset();
  }

  std::unique_ptr<ScratchDirectory> scratch;
  UniqueHandle held;
};

// While another installation unpacks: a second one under /S, one through
// the window and the uninstaller both ways all refuse at once and change
// nothing. Once the other one is killed, its lock is free again.
TEST_F(OneAtATime, NothingStartsWhileAnotherInstallationUnpacks) {
  ASSERT_EQ(InstallSilently(Installed()).exitCode, 0u);
  ASSERT_NO_FATAL_FAILURE(HoldAnInstallationHalfWay());
  const State before = Now();

  ExpectSilentEnd(L"\"" + SetupExecutablePath() + L"\" /S /D=" + Wide(*scratch / "second"),
                  kSetupAlreadyRunning);
  EXPECT_EQ(Now(), before);
  ExpectInstallRefused(kAnotherRuns, L"box-another-installation-runs");
  EXPECT_EQ(Now(), before);
  ExpectSilentEnd(L"\"" + Uninstaller() + L"\" /S", kUninstallAlreadyRunning);
  EXPECT_EQ(Now(), before);
  ExpectUninstallRefused(kAnotherRuns, kUninstallAlreadyRunning,
                         L"uninstall-another-installation-runs");
  EXPECT_EQ(Now(), before);
  EXPECT_FALSE(PathExists(*scratch / "second"));

  KillTheHeldInstallation();
  const SilentRun after = InstallSilently(*scratch / "after");
  EXPECT_EQ(after.exitCode, static_cast<DWORD>(kSetupInstalled));
  EXPECT_TRUE(PathExists(*scratch / "after\\Norvane\\Norvane.exe"));
}

// While the installed Norvane.exe runs: neither a reinstallation there (both
// roads) nor its uninstaller (both ways) changes anything. Once it is
// closed, the uninstaller removes the installation.
TEST_F(OneAtATime, NothingChangesWhileTheInstalledProgramRuns) {
  ASSERT_EQ(InstallSilently(Installed()).exitCode, 0u);
  const std::wstring program = Wide(Installed() + "\\Norvane\\Norvane.exe");
  std::wstring commandLine = L"\"" + program + L"\"";
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION started{};
  ASSERT_TRUE(CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0,
                             nullptr, Wide(scratch->Path()).c_str(), &startup, &started));
  const UniqueHandle product(started.hProcess);
  CloseHandle(started.hThread);
  const HWND productWindow = WaitForProcessWindow(started.dwProcessId, L"NorvaneMainWindow", L"");
  ASSERT_NE(productWindow, nullptr) << "the product did not start";
  const State before = Now();

  ExpectSilentEnd(L"\"" + SetupExecutablePath() + L"\" /S /D=" + Wide(Installed()),
                  kSetupProductRunning);
  EXPECT_EQ(Now(), before);
  ExpectInstallRefused(kProductRuns, L"box-product-runs");
  EXPECT_EQ(Now(), before);
  ExpectSilentEnd(L"\"" + Uninstaller() + L"\" /S", kUninstallProductRunning);
  EXPECT_EQ(Now(), before);
  ExpectUninstallRefused(kProductRuns, kUninstallProductRunning, L"uninstall-product-runs");
  EXPECT_EQ(Now(), before);

  PostMessageW(productWindow, WM_CLOSE, 0, 0);
  ASSERT_EQ(WaitForSingleObject(product.Get(), 20000), static_cast<DWORD>(WAIT_OBJECT_0));
  ExpectSilentEnd(L"\"" + Uninstaller() + L"\" /S", kUninstallDone);
  e2e::WaitForProcessesNamed(L"Uninstall.exe");
  EXPECT_FALSE(PathExists(Installed()));
}

}  // namespace
