// A copy of NorvaneSetup.exe in a downloads folder where someone has put
// libraries named after system libraries that the installer's process loads
// by name: the window road (the folder picker, the installation, the
// shortcut) and the unattended road run to their end, and none of the
// planted libraries is ever mapped (each leaves a marker file when it is).
//
// Wine prefers its own builtin libraries to a file of the same name;
// WINEDLLOVERRIDES makes it prefer a native file for the planted names, as
// Windows takes the first file it finds in the search order. Two kinds of
// name are left out, since no program can keep them from the application's
// folder under Wine, which has no KnownDLLs: the libraries Windows always
// maps from its own folder (kernel32, user32, gdi32, shell32, ...), which the
// installer imports at load time, and version.dll, which Wine's own user32
// imports at load time (Windows' user32 does not). version.dll is planted all
// the same; Wine keeps to its builtin there.
#include <windows.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/e2e/InstallerDriver.h"
#include "tests/runtime/ChildProcess.h"
#include "tests/support/FileTree.h"
#include "tests/support/FolderPicker.h"
#include "tests/support/ShortcutFile.h"

namespace {

using e2e::InstallerDriver;
using e2e::Wide;

// The names the installer's process loads by name after its start, seen in
// Wine's loader trace (WINEDEBUG=+loaddll) of both roads, and those the
// folder picker and the shell's objects load on Windows. All but version.dll
// are preferred native through WINEDLLOVERRIDES, which CTest sets for this
// test (a Wine process takes it from its parent's start, not from the
// environment CreateProcess is given).
struct PlantedName {
  const char* fileName;
  const wchar_t* overrideName;  // in WINEDLLOVERRIDES; null: not preferred native
};
constexpr PlantedName kPlantedNames[] = {
    {"comctl32.dll", L"comctl32"}, {"uxtheme.dll", L"uxtheme"}, {"dwmapi.dll", L"dwmapi"},
    {"propsys.dll", L"propsys"},   {"msimg32.dll", L"msimg32"}, {"scrrun.dll", L"scrrun"},
    {"actxprxy.dll", L"actxprxy"}, {"version.dll", nullptr},
};
constexpr char kMarkerSuffix[] = ".loaded";

std::wstring ShortcutPath() {
  return DesktopDirectory() + L"\\Norvane.lnk";
}

std::wstring WineOverrides() {
  wchar_t overrides[2048] = {};
  const DWORD length = GetEnvironmentVariableW(L"WINEDLLOVERRIDES", overrides, 2048);
  return length < 2048 ? overrides : L"";
}

// The markers planted libraries left in folder: the names of those loaded.
std::vector<std::string> MarkersIn(const std::string& folder) {
  std::vector<std::string> markers;
  for (const std::string& name : NamesIn(folder)) {
    const std::size_t suffix = sizeof kMarkerSuffix - 1;
    if (name.size() > suffix && name.compare(name.size() - suffix, suffix, kMarkerSuffix) == 0) {
      markers.push_back(name);
    }
  }
  return markers;
}

class LibraryPlanting : public testing::Test {
 protected:
  void SetUp() override {
    const std::wstring overrides = WineOverrides();
    for (const PlantedName& name : kPlantedNames) {
      if (name.overrideName != nullptr) {
        ASSERT_NE(overrides.find(name.overrideName), std::wstring::npos)
            << name.fileName << " is not preferred native: run the test through CTest";
      }
    }
    scratch = std::make_unique<ScratchDirectory>("e2e-planting-case");
    ASSERT_TRUE(CreateDirectoryA(Downloads().c_str(), nullptr));
    ASSERT_TRUE(CreateDirectoryA(Temporary().c_str(), nullptr));
    ASSERT_TRUE(CopyFileW(e2e::SetupExecutablePath().c_str(), Setup().c_str(), TRUE));
    const std::wstring planted = Wide(NORVANE_PLANTED_LIBRARY);
    for (const PlantedName& name : kPlantedNames) {
      ASSERT_TRUE(
          CopyFileW(planted.c_str(), Wide(Downloads() + "\\" + name.fileName).c_str(), TRUE))
          << name.fileName;
    }
    ASSERT_FALSE(DesktopDirectory().empty());
    DeleteFileW(ShortcutPath().c_str());
  }
  void TearDown() override {
    DeleteFileW(ShortcutPath().c_str());
    scratch.reset();
  }

  std::string Downloads() const { return *scratch / "Downloads"; }
  std::string Temporary() const { return *scratch / "temp"; }
  std::string Destination() const { return *scratch / "installed"; }
  std::wstring Setup() const { return Wide(Downloads() + "\\NorvaneSetup.exe"); }

  std::vector<EnvironmentSetting> Environment() const {
    return {{L"TEMP", Wide(Temporary())}, {L"TMP", Wide(Temporary())}};
  }

  std::vector<std::string> Markers() const { return MarkersIn(Downloads()); }

  void ExpectShortcutToTheProduct() const {
    const ShortcutFile shortcut = ReadShortcutFile(ShortcutPath());
    EXPECT_TRUE(shortcut.loaded) << "no shortcut";
    EXPECT_EQ(shortcut.targetPath, Wide(Destination()) + L"\\Norvane\\Norvane.exe");
  }

  std::unique_ptr<ScratchDirectory> scratch;
};

// The check itself: a planted library that is loaded leaves its marker.
TEST_F(LibraryPlanting, ALoadedPlantedLibraryLeavesItsMarker) {
  const std::string control = Downloads() + "\\planted-control.dll";
  ASSERT_TRUE(CopyFileW(Wide(NORVANE_PLANTED_LIBRARY).c_str(), Wide(control).c_str(), TRUE));
  EXPECT_EQ(LoadLibraryW(Wide(control).c_str()), nullptr) << "the planted library stayed";
  EXPECT_EQ(Markers(), std::vector<std::string>{"planted-control.dll.loaded"});
}

TEST_F(LibraryPlanting, TheWindowRoadLoadsNoLibraryPlantedBesideTheInstaller) {
  InstallerDriver driver;
  // Started from its folder, as a double click in the downloads folder does.
  ASSERT_TRUE(driver.Start({Setup(), Wide(Downloads()), Environment()}))
      << "no installer window; planted libraries loaded: " << testing::PrintToString(Markers());

  // The picker, answered with a folder, then the path typed over it.
  ASSERT_TRUE(driver.Press(e2e::kBrowseText));
  const HWND picker = WaitForFolderPicker(driver.ProcessId());
  ASSERT_NE(picker, nullptr) << "no folder picker";
  FocusPickerTree(picker);
  for (UINT key : {VK_END, VK_RIGHT, VK_RIGHT}) {
    PressTreeKey(picker, key);
  }
  PressDialogButton(picker, IDOK);
  ASSERT_TRUE(WaitUntilGone(picker));
  ASSERT_TRUE(driver.TypePath(Wide(Destination())));

  const e2e::InstallOutcome outcome = driver.PressInstallAndWait();
  ASSERT_FALSE(outcome.timedOut);
  ASSERT_FALSE(outcome.box.has_value());
  ASSERT_TRUE(outcome.finishedPage);
  ASSERT_TRUE(driver.Press(e2e::kFinishText));
  const std::optional<DWORD> exitCode = driver.WaitForExit();
  ASSERT_TRUE(exitCode.has_value()) << "安装完成 did not end the installer";
  EXPECT_EQ(*exitCode, 0u);
  ExpectShortcutToTheProduct();
  EXPECT_EQ(Markers(), std::vector<std::string>());
}

TEST_F(LibraryPlanting, TheUnattendedRoadLoadsNoLibraryPlantedBesideTheInstaller) {
  const ChildRun run = RunChild(L"\"" + Setup() + L"\" /S /D=" + Wide(Destination()),
                                Wide(Downloads()), {}, 60000, Environment());
  ASSERT_TRUE(run.finished) << "the installer did not end";
  EXPECT_EQ(run.exitCode, 0u);
  ExpectShortcutToTheProduct();
  EXPECT_EQ(Markers(), std::vector<std::string>());
}

}  // namespace
