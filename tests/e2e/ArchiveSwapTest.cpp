// The archive copy swapped under the installer: another program of the same
// user (archive-swapper.exe) replaces "Norvane.zip" in the temporary
// directory with an archive of its own the moment it can, at several
// moments and in two ways. Whatever it manages, the installation either
// installs the product's own bytes or fails with the copy-failure box (the
// archive copy's exit code without a window) having unpacked nothing; the
// substitute's files never land.
#include <windows.h>

#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "installation/ExitCodes.h"
#include "tests/e2e/InstallerDriver.h"
#include "tests/e2e/ProductTree.h"
#include "tests/runtime/ChildProcess.h"
#include "tests/support/FileTree.h"
#include "tests/support/ShortcutFile.h"
#include "tests/support/ZipFixture.h"
#include "win/UniqueHandle.h"

namespace {

using e2e::Wide;

// "信息", "无法写入临时文件，请检查磁盘空间后重试".
constexpr wchar_t kInformationCaption[] = L"\x4FE1\x606F";
constexpr wchar_t kArchiveCopyFailed[] =
    L"\x65E0\x6CD5\x5199\x5165\x4E34\x65F6\x6587\x4EF6\xFF0C\x8BF7\x68C0\x67E5\x78C1\x76D8\x7A7A"
    L"\x95F4\x540E\x91CD\x8BD5";

// When and how the swapper strikes.
struct Timing {
  const char* what;
  const wchar_t* mode;  // archive-swapper's MODE
  bool onceUnpacking;   // waits for the product's folder instead of the copy
};

const Timing kTimings[] = {
    {"renamed over the copy the moment it can", L"rename", false},
    {"overwritten in place the moment it can", L"in-place", false},
    {"renamed over the copy once the unpacking has begun", L"rename", true},
};

// The substitute: an archive of the product's shape with other bytes, and a
// file the product does not have.
ByteBlock SubstituteArchive() {
  return BuildZip({
                      {.name = "Norvane/", .externalAttributes = 0x10},
                      {.name = "Norvane/Norvane.exe", .data = FixtureBytes("planted program")},
                      {.name = "Norvane/planted.txt", .data = FixtureBytes("planted")},
                  })
      .bytes;
}

// archive-swapper.exe, lying in wait from Start until Stop.
class Swapper {
 public:
  ~Swapper() { Stop(); }

  // Starts it and waits until it is ready to strike.
  bool Start(const Timing& timing, const std::string& copy, const std::string& substitute,
             const std::string& destination) {
    const std::wstring trigger = Wide(timing.onceUnpacking ? destination + "\\Norvane" : copy);
    std::wstring line = L"\"" + FolderOf(ThisExecutablePath()) + L"\\archive-swapper.exe\" " +
                        timing.mode + L" \"" + Wide(copy) + L"\" \"" + Wide(substitute) + L"\" \"" +
                        trigger + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION started{};
    if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &started))
      return false;
    process.Reset(started.hProcess);
    CloseHandle(started.hThread);
    const std::string ready = copy + ".ready";
    for (int i = 0; i < 200 && !PathExists(ready); ++i)
      Sleep(50);
    return PathExists(ready);
  }

  // Ends it if it still waits; true when it swapped the copy.
  bool Stop() {
    if (!process)
      return swapped;
    if (WaitForSingleObject(process.Get(), 0) == WAIT_TIMEOUT)
      TerminateProcess(process.Get(), 1);
    WaitForSingleObject(process.Get(), 5000);
    DWORD code = 1;
    GetExitCodeProcess(process.Get(), &code);
    process.Reset();
    swapped = code == 0;
    return swapped;
  }

 private:
  UniqueHandle process;
  bool swapped = false;
};

class ArchiveSwap : public testing::Test {
 protected:
  void SetUp() override {
    scratch = std::make_unique<ScratchDirectory>("e2e-swap");
    ASSERT_TRUE(WriteFixtureFile(Substitute(), SubstituteArchive()));
    DeleteFileW(ShortcutPath().c_str());
  }
  void TearDown() override {
    DeleteFileW(ShortcutPath().c_str());
    scratch.reset();
  }

  static std::wstring ShortcutPath() { return DesktopDirectory() + L"\\Norvane.lnk"; }
  std::string Substitute() const { return *scratch / "substitute.zip"; }

  // A fresh temporary directory and destination for one run.
  void NewRun(int run) {
    const std::string number = std::to_string(run);
    temporary = *scratch / "temp" + number;
    destination = *scratch / "destination" + number;
    ASSERT_TRUE(CreateDirectoryA(temporary.c_str(), nullptr));
  }
  std::string Copy() const { return temporary + "\\Norvane.zip"; }
  std::vector<EnvironmentSetting> OwnTemporary() const {
    return {{L"TEMP", Wide(temporary)}, {L"TMP", Wide(temporary)}};
  }

  // The run's end: the product as it is, or nothing unpacked at all.
  void ExpectProductOrNothing(bool installed, bool swapped, const char* what) {
    if (installed) {
      ExpectProductIn(destination);
    } else {
      EXPECT_FALSE(PathExists(destination)) << "unpacked from a copy that failed its check";
    }
    EXPECT_FALSE(PathExists(destination + "\\Norvane\\planted.txt")) << "the substitute landed";
    std::cout << what << ": the swapper " << (swapped ? "swapped the copy" : "never got in")
              << ", the installation " << (installed ? "installed the product" : "failed") << "\n";
  }

  std::unique_ptr<ScratchDirectory> scratch;
  std::string temporary;
  std::string destination;
};

TEST_F(ArchiveSwap, TheWindowInstallsTheProductOrShowsTheCopyFailureBox) {
  int run = 0;
  for (const Timing& timing : kTimings) {
    SCOPED_TRACE(timing.what);
    NewRun(run++);
    e2e::InstallerDriver driver;
    ASSERT_TRUE(driver.Start({e2e::SetupExecutablePath(), Wide(scratch->Path()), OwnTemporary()}));
    ASSERT_TRUE(driver.TypePath(Wide(destination)));
    Swapper swapper;
    ASSERT_TRUE(swapper.Start(timing, Copy(), Substitute(), destination));
    const e2e::InstallOutcome outcome = driver.PressInstallAndWait();
    ASSERT_FALSE(outcome.timedOut);
    if (outcome.box) {
      EXPECT_EQ(outcome.box->caption, kInformationCaption);
      EXPECT_EQ(outcome.box->text, kArchiveCopyFailed);
      EXPECT_EQ(outcome.box->icon, e2e::BoxIcon::kError) << e2e::BoxIconName(outcome.box->icon);
      ASSERT_TRUE(driver.DismissMessageBox(*outcome.box));
      EXPECT_EQ(driver.VisiblePage(), e2e::Page::kDirectory);
    } else {
      EXPECT_TRUE(outcome.finishedPage);
    }
    ExpectProductOrNothing(!outcome.box, swapper.Stop(), timing.what);
    ASSERT_TRUE(driver.Close());
    EXPECT_EQ(driver.WaitForExit(), 0u);
  }
}

TEST_F(ArchiveSwap, AnUnattendedRunInstallsTheProductOrEndsWithTheArchiveCopysCode) {
  int run = 0;
  for (const Timing& timing : kTimings) {
    SCOPED_TRACE(timing.what);
    NewRun(run++);
    Swapper swapper;
    ASSERT_TRUE(swapper.Start(timing, Copy(), Substitute(), destination));
    const ChildRun child =
        RunChild(L"\"" + e2e::SetupExecutablePath() + L"\" /S /D=" + Wide(destination),
                 Wide(scratch->Path()), {}, 60000, OwnTemporary());
    ASSERT_TRUE(child.finished) << "the installer did not end";
    EXPECT_TRUE(child.exitCode == 0 ||
                child.exitCode == static_cast<DWORD>(kSetupArchiveCopyFailed))
        << child.exitCode;
    ExpectProductOrNothing(child.exitCode == 0, swapper.Stop(), timing.what);
    DeleteFileW(ShortcutPath().c_str());
  }
}

}  // namespace
