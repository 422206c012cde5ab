// The two scopes on the real programs, driven as a deployment tool drives
// them: `/S /ALLUSERS` lands in the 32-bit Program Files folder with the Apps
// entry below HKEY_LOCAL_MACHINE (32-bit view) and the shortcut on the
// common desktop, beside a per-user installation of the same product; each
// entry's QuietUninstallString removes exactly its own installation. The
// refusals, through the test switches that take rights away: /ALLUSERS
// without an administrator ends with 740 under /S and writes nothing, and
// on the window road asks for elevation (Wine's "runas" starts the copy,
// which under the switch is still no administrator and says so); a per-user
// run in the system account ends with 1253 and writes nothing, while
// /ALLUSERS there installs per machine. CTest runs these cases under code
// pages 936, 1252 and 932 (tests/e2e/CMakeLists.txt); every name here is
// wide.
#include <windows.h>
#include <shlobj.h>

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "installation/ExitCodes.h"
#include "installation/ScopeAccount.h"
#include "tests/e2e/InstallerDriver.h"
#include "tests/support/AppsEntryValues.h"
#include "tests/support/FileTree.h"
#include "tests/support/ShortcutFile.h"

namespace {

using e2e::SetupExecutablePath;
using e2e::Wide;

std::wstring ShellFolder(int csidl) {
  wchar_t path[MAX_PATH] = {};
  if (FAILED(SHGetFolderPathW(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, path)))
    return {};
  return path;
}

bool Exists(const std::wstring& path) {
  return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// "信息", the installer's caption, and "Norvane卸载", the uninstaller's.
constexpr wchar_t kInstallerCaption[] = L"\x4FE1\x606F";
constexpr wchar_t kUninstallerCaption[] = L"Norvane\x5378\x8F7D";

// The message box of any process with that caption and `text`; null at the
// deadline.
HWND WaitForBoxWithText(const wchar_t* caption, const std::wstring& text,
                        DWORD waitMilliseconds = 20000) {
  const DWORD start = GetTickCount();
  do {
    for (HWND box = FindWindowExW(nullptr, nullptr, L"#32770", caption); box != nullptr;
         box = FindWindowExW(nullptr, box, L"#32770", caption)) {
      for (HWND child = FindWindowExW(box, nullptr, L"Static", nullptr); child != nullptr;
           child = FindWindowExW(box, child, L"Static", nullptr)) {
        wchar_t shown[512] = {};
        GetWindowTextW(child, shown, 512);
        if (text == shown)
          return box;
      }
    }
    Sleep(50);
  } while (GetTickCount() - start < waitMilliseconds);
  return nullptr;
}

class ScopeRoad : public testing::Test {
 protected:
  void SetUp() override {
    scratch.emplace("scope-road");
    ASSERT_TRUE(CreateDirectoryA(Temporary().c_str(), nullptr));
    Clean();
    ASSERT_FALSE(MachineProgramFolder().empty());
    ASSERT_FALSE(CommonDesktop().empty());
  }
  void TearDown() override {
    e2e::WaitForProcessesNamed(L"Uninstall.exe");
    Clean();
    scratch.reset();
  }
  void Clean() {
    DeleteAppsEntry(HKEY_CURRENT_USER);
    DeleteAppsEntry(HKEY_LOCAL_MACHINE);
    DeleteFileW(MachineShortcut().c_str());
    DeleteFileW(UserShortcut().c_str());
    RemoveTree(MachineProduct());
  }

  std::string Temporary() const { return *scratch / "temp"; }
  std::wstring UserDirectory() const { return Wide(*scratch / "user apps"); }
  std::wstring UserProduct() const { return UserDirectory() + L"\\Norvane"; }
  // The 32-bit Program Files folder (32-bit Wine has only the one).
  std::wstring MachineProgramFolder() const { return ShellFolder(CSIDL_PROGRAM_FILES); }
  std::wstring MachineProduct() const { return MachineProgramFolder() + L"\\Norvane"; }
  std::wstring CommonDesktop() const { return ShellFolder(CSIDL_COMMON_DESKTOPDIRECTORY); }
  std::wstring MachineShortcut() const { return CommonDesktop() + L"\\Norvane.lnk"; }
  std::wstring UserShortcut() const { return DesktopDirectory() + L"\\Norvane.lnk"; }
  std::wstring MachineJournals() const {
    return ShellFolder(CSIDL_COMMON_APPDATA) + L"\\NorvaneSetup";
  }

  std::vector<EnvironmentSetting> Environment(const wchar_t* accountSwitch = nullptr) const {
    std::vector<EnvironmentSetting> settings = {{L"TEMP", Wide(Temporary())},
                                                {L"TMP", Wide(Temporary())}};
    if (accountSwitch != nullptr)
      settings.push_back({accountSwitch, L"1"});
    return settings;
  }
  // waitMilliseconds bounds a run that went wrong (a refusal ends at once,
  // before any window): it is then ended and counts as not finished.
  e2e::WatchedRun Run(const std::wstring& arguments, const wchar_t* accountSwitch = nullptr,
                      DWORD waitMilliseconds = 60000) {
    return e2e::RunWatched(L"\"" + SetupExecutablePath() + L"\" " + arguments,
                           Wide(scratch->Path()), Environment(accountSwitch), waitMilliseconds);
  }
  e2e::WatchedRun RunCommand(const std::wstring& commandLine,
                             const wchar_t* accountSwitch = nullptr) {
    return e2e::RunWatched(commandLine, Wide(scratch->Path()), Environment(accountSwitch));
  }

  // Nothing of a machine installation stands.
  void ExpectNoMachineInstallation() const {
    EXPECT_FALSE(Exists(MachineProduct()));
    EXPECT_TRUE(AppsEntryKeyNames(HKEY_LOCAL_MACHINE).empty());
    EXPECT_FALSE(Exists(MachineShortcut()));
    EXPECT_FALSE(Exists(MachineJournals()));
  }

  std::optional<ScratchDirectory> scratch;
};

// Both installations side by side, each removed by its own entry's
// QuietUninstallString, neither touching the other. The machine one is made
// in the system account (the switch), where /ALLUSERS is the way to install.
TEST_F(ScopeRoad, AMachineAndAUserInstallationStandSideBySide) {
  const e2e::WatchedRun machine = Run(L"/S /ALLUSERS", kSystemAccountSwitch);
  ASSERT_TRUE(machine.finished);
  EXPECT_FALSE(machine.windowSeen);
  ASSERT_EQ(machine.exitCode, static_cast<DWORD>(kSetupInstalled));
  const e2e::WatchedRun user = Run(L"/S /D=" + UserDirectory());
  ASSERT_EQ(user.exitCode, static_cast<DWORD>(kSetupInstalled));

  EXPECT_TRUE(Exists(MachineProduct() + L"\\Norvane.exe"));
  EXPECT_TRUE(Exists(MachineProduct() + L"\\Uninstall.exe"));
  EXPECT_EQ(AppsEntryTextOf(L"Norvane", L"InstallLocation", HKEY_LOCAL_MACHINE), MachineProduct());
  EXPECT_EQ(AppsEntryTextOf(L"Norvane", L"QuietUninstallString", HKEY_LOCAL_MACHINE),
            L"\"" + MachineProduct() + L"\\Uninstall.exe\" /S");
  EXPECT_EQ(AppsEntryNumberOf(L"Norvane", L"Language", HKEY_LOCAL_MACHINE), 2052u);
  EXPECT_EQ(AppsEntryTextOf(L"Norvane", L"InstallDate", HKEY_LOCAL_MACHINE).value_or(L"").size(),
            8u);
  EXPECT_EQ(ReadShortcutFile(MachineShortcut()),
            ProductShortcut(MachineProduct().substr(0, MachineProduct().rfind(L'\\'))));
  EXPECT_EQ(AppsEntryTextOf(L"Norvane", L"InstallLocation", HKEY_CURRENT_USER), UserProduct());
  EXPECT_EQ(AppsEntryNumberOf(L"Norvane", L"Language", HKEY_CURRENT_USER), 2052u);
  EXPECT_EQ(ReadShortcutFile(UserShortcut()), ProductShortcut(UserDirectory()));
  EXPECT_FALSE(Exists(MachineJournals())) << "a kept run's journal stays";

  // Without an administrator the machine installation's uninstaller
  // removes nothing.
  const std::wstring machineQuiet =
      *AppsEntryTextOf(L"Norvane", L"QuietUninstallString", HKEY_LOCAL_MACHINE);
  const e2e::WatchedRun refused = RunCommand(machineQuiet, kNotAdministratorSwitch);
  EXPECT_EQ(refused.exitCode, static_cast<DWORD>(kUninstallElevationRequired));
  EXPECT_TRUE(Exists(MachineProduct() + L"\\Norvane.exe"));
  EXPECT_FALSE(AppsEntryKeyNames(HKEY_LOCAL_MACHINE).empty());
  // Through its boxes it asks for elevation ("runas"); the copy Wine starts
  // is still none under the switch and says so; the first one ends with its
  // code.
  {
    e2e::InstallerDriver uninstaller;
    const e2e::Launch launch{L"", Wide(scratch->Path()), Environment(kNotAdministratorSwitch)};
    ASSERT_TRUE(uninstaller.StartCommandLine(
        *AppsEntryTextOf(L"Norvane", L"UninstallString", HKEY_LOCAL_MACHINE), launch));
    // "卸载为所有用户安装的 Norvane 需要管理员权限，未删除任何文件。"
    const HWND box =
        WaitForBoxWithText(kUninstallerCaption,
                           L"\x5378\x8F7D\x4E3A\x6240\x6709\x7528\x6237\x5B89\x88C5\x7684 Norvane "
                           L"\x9700\x8981\x7BA1\x7406\x5458\x6743\x9650\xFF0C\x672A\x5220\x9664"
                           L"\x4EFB\x4F55\x6587\x4EF6\x3002");
    ASSERT_NE(box, nullptr);
    DWORD boxProcess = 0;
    GetWindowThreadProcessId(box, &boxProcess);
    EXPECT_NE(boxProcess, uninstaller.ProcessId()) << "the box is the elevated copy's";
    EXPECT_TRUE(e2e::SavePicture(box, L"uninstall-needs-administrator"));
    PostMessageW(box, WM_COMMAND, IDOK, 0);
    EXPECT_EQ(uninstaller.WaitForExit(), static_cast<DWORD>(kUninstallElevationRequired));
  }
  EXPECT_TRUE(Exists(MachineProduct() + L"\\Norvane.exe"));

  const e2e::WatchedRun machineRemoved = RunCommand(machineQuiet);
  EXPECT_EQ(machineRemoved.exitCode, static_cast<DWORD>(kUninstallDone));
  EXPECT_FALSE(machineRemoved.windowSeen);
  e2e::WaitForProcessesNamed(L"Uninstall.exe");
  EXPECT_FALSE(Exists(MachineProduct()));
  EXPECT_TRUE(AppsEntryKeyNames(HKEY_LOCAL_MACHINE).empty());
  EXPECT_FALSE(Exists(MachineShortcut()));
  // The user's stands untouched.
  EXPECT_TRUE(Exists(UserProduct() + L"\\Norvane.exe"));
  EXPECT_EQ(AppsEntryTextOf(L"Norvane", L"InstallLocation", HKEY_CURRENT_USER), UserProduct());
  EXPECT_EQ(ReadShortcutFile(UserShortcut()), ProductShortcut(UserDirectory()));

  const e2e::WatchedRun userRemoved =
      RunCommand(*AppsEntryTextOf(L"Norvane", L"QuietUninstallString", HKEY_CURRENT_USER));
  EXPECT_EQ(userRemoved.exitCode, static_cast<DWORD>(kUninstallDone));
  e2e::WaitForProcessesNamed(L"Uninstall.exe");
  EXPECT_FALSE(Exists(UserProduct()));
  EXPECT_TRUE(AppsEntryKeyNames(HKEY_CURRENT_USER).empty());
  EXPECT_FALSE(Exists(UserShortcut()));
}

// The refusals come before anything is written: no product, entry,
// shortcut, journal or archive copy.
TEST_F(ScopeRoad, TheAccountRefusalsWriteNothing) {
  const struct {
    const wchar_t* arguments;
    const wchar_t* accountSwitch;
    DWORD exitCode;
  } cases[] = {
      {L"/S /ALLUSERS", kNotAdministratorSwitch, kSetupElevationRequired},
      {L"/s /allusers", kNotAdministratorSwitch, kSetupElevationRequired},
      {L"/S", kSystemAccountSwitch, kSetupSystemNotSupported},
      {L"/S /CURRENTUSER", kSystemAccountSwitch, kSetupSystemNotSupported},
      // The window road in the system account: refused without a window.
      {L"/CURRENTUSER", kSystemAccountSwitch, kSetupSystemNotSupported},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.exitCode);
    const std::wstring log = Wide(*scratch / "refused.log");
    const e2e::WatchedRun run =
        Run(std::wstring(c.arguments) + L" /LOG=\"" + log + L"\" /D=" + UserDirectory(),
            c.accountSwitch, 15000);
    ASSERT_TRUE(run.finished);
    EXPECT_FALSE(run.windowSeen);
    EXPECT_EQ(run.exitCode, c.exitCode);
    ExpectNoMachineInstallation();
    EXPECT_FALSE(Exists(UserDirectory()));
    EXPECT_TRUE(AppsEntryKeyNames(HKEY_CURRENT_USER).empty());
    EXPECT_FALSE(Exists(UserShortcut()));
    EXPECT_EQ(NamesIn(Temporary()), std::vector<std::string>{});
    const ByteBlock written = ReadWholeFile(log);
    const std::string text(written.begin(), written.end());
    EXPECT_NE(text.find(c.exitCode == kSetupSystemNotSupported ? "/ALLUSERS)" : "elevated"),
              std::string::npos)
        << text;
  }
}

// The window road without an administrator asks for one through "runas";
// the copy Wine starts is, under the switch, still none, and says why in its
// box; the first process ends with the copy's code.
TEST_F(ScopeRoad, TheWindowRoadAsksForAnAdministrator) {
  e2e::InstallerDriver driver;
  e2e::Launch launch{SetupExecutablePath(), Wide(scratch->Path()),
                     Environment(kNotAdministratorSwitch)};
  ASSERT_TRUE(driver.StartCommandLine(L"\"" + SetupExecutablePath() + L"\" /ALLUSERS", launch));
  // "为所有用户安装 Norvane 需要管理员权限，未安装任何内容。"
  const HWND box = WaitForBoxWithText(
      kInstallerCaption,
      L"\x4E3A\x6240\x6709\x7528\x6237\x5B89\x88C5 Norvane \x9700\x8981\x7BA1\x7406\x5458\x6743"
      L"\x9650\xFF0C\x672A\x5B89\x88C5\x4EFB\x4F55\x5185\x5BB9\x3002");
  ASSERT_NE(box, nullptr);
  DWORD boxProcess = 0;
  GetWindowThreadProcessId(box, &boxProcess);
  EXPECT_NE(boxProcess, driver.ProcessId()) << "the box is the elevated copy's";
  EXPECT_TRUE(e2e::SavePicture(box, L"box-needs-administrator"));
  PostMessageW(box, WM_COMMAND, IDOK, 0);
  EXPECT_EQ(driver.WaitForExit(), static_cast<DWORD>(kSetupElevationRequired));
  ExpectNoMachineInstallation();
}

}  // namespace
