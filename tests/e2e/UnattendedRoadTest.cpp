// NorvaneSetup.exe /S /D=directory, started as a deployment tool starts it:
// no window; the product unpacked exactly as the window unpacks it, the
// same desktop shortcut as "安装完成", exit code 0. On failure the exit code
// of its cause (installation/ExitCodes.h), nothing written after the failing
// step, and no shortcut.
//
// Each case has a temporary directory of its own (TEMP and TMP), and the
// installer is watched for visible windows of its own until it ends.
#include <windows.h>
#include <shlobj.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "installation/ExitCodes.h"
#include "tests/e2e/InstallerDriver.h"
#include "tests/e2e/ProductTree.h"
#include "tests/e2e/ScopedRegistryValue.h"
#include "tests/support/AppsEntryValues.h"
#include "tests/support/FileTree.h"
#include "tests/support/ShortcutFile.h"
#include "win/UniqueHandle.h"

namespace {

using e2e::SetupExecutablePath;
using e2e::Wide;

constexpr char kArchiveCopyName[] = "Norvane.zip";

// The uninstaller and the record are written when each installation ends,
// so their times are those of the run; the record's second line names the
// product folder's identity (installation/RecordFile.h), which a folder
// made anew has anew. Everything else must match.
FileTreeSnapshot WithoutInstallationTimes(FileTreeSnapshot tree) {
  for (const std::string& file : kInstallationFiles) {
    if (const auto found = tree.find(file); found != tree.end())
      found->second.lastWriteTime = 0;
  }
  if (const auto record = tree.find("Norvane\\Uninstall.dat"); record != tree.end()) {
    ByteBlock& content = record->second.content;
    const std::string placeLine = "\r\nP ";
    const auto place =
        std::search(content.begin(), content.end(), placeLine.begin(), placeLine.end());
    constexpr std::size_t kIdentityLength = 26;  // "SSSSSSSS HHHHHHHH LLLLLLLL"
    if (static_cast<std::size_t>(content.end() - place) > placeLine.size() + kIdentityLength)
      std::fill_n(place + static_cast<std::ptrdiff_t>(placeLine.size()), kIdentityLength, '0');
  }
  return tree;
}

// A UTF-16 path in the process code page, as the file-tree helpers take it.
std::string Ansi(const std::wstring& wide) {
  char ansi[MAX_PATH * 2] = {};
  WideCharToMultiByte(CP_ACP, 0, wide.c_str(), -1, ansi, sizeof(ansi), nullptr, nullptr);
  return ansi;
}

std::wstring ShortcutPath() {
  return DesktopDirectory() + L"\\Norvane.lnk";
}

// What one unattended run did.
using SilentRun = e2e::WatchedRun;

class UnattendedRoad : public testing::Test {
 protected:
  void SetUp() override {
    scratch = std::make_unique<ScratchDirectory>("e2e-unattended-case");
    ASSERT_TRUE(CreateDirectoryA(Temporary().c_str(), nullptr));
    ASSERT_FALSE(DesktopDirectory().empty());
    DeleteFileW(ShortcutPath().c_str());
  }
  void TearDown() override {
    DeleteFileW(ShortcutPath().c_str());
    scratch.reset();
  }

  std::string Temporary() const { return *scratch / "temp"; }
  std::string ArchiveCopy() const { return Temporary() + "\\" + kArchiveCopyName; }

  // Runs "NorvaneSetup.exe arguments" from the scratch folder with the
  // temporary directory given (the case's own by default); the build's
  // installer unless another copy is named.
  SilentRun RunInstaller(const std::wstring& arguments, const std::string& temporary = {},
                         const std::wstring& installer = SetupExecutablePath()) {
    const std::wstring temp = Wide(temporary.empty() ? Temporary() : temporary);
    return e2e::RunWatched(L"\"" + installer + L"\" " + arguments, Wide(scratch->Path()),
                           {{L"TEMP", temp}, {L"TMP", temp}});
  }

  // A failed run: the exit code of its cause, no window, no shortcut (an
  // earlier file of its name left as it was).
  void ExpectFailure(const std::wstring& arguments, std::int32_t exitCode,
                     const std::string& temporary = {}) {
    ASSERT_TRUE(WriteWholeFile(ShortcutFileAnsi(), "an earlier shortcut"));
    const SilentRun run = RunInstaller(arguments, temporary);
    ASSERT_TRUE(run.finished) << "the installer did not end";
    EXPECT_EQ(run.exitCode, static_cast<DWORD>(exitCode));
    EXPECT_FALSE(run.windowSeen);
    const std::string earlier = "an earlier shortcut";
    EXPECT_TRUE(ReadWholeFile(ShortcutFileAnsi()) == ByteBlock(earlier.begin(), earlier.end()));
  }

  static std::string ShortcutFileAnsi() { return Ansi(ShortcutPath()); }

  std::unique_ptr<ScratchDirectory> scratch;
};

// The window road first, into the same directory: "安装", "安装完成". Then
// the directory is removed and the unattended road goes the same way: the
// same tree (every file's bytes, attributes and times), the same shortcut,
// the same archive copy.
TEST_F(UnattendedRoad, InstallsIntoAFreshDirectoryExactlyAsTheWindowDoes) {
  const std::string destination = *scratch / "fresh";
  {
    e2e::InstallerDriver driver;
    e2e::Launch launch{SetupExecutablePath(),
                       Wide(scratch->Path()),
                       {{L"TEMP", Wide(Temporary())}, {L"TMP", Wide(Temporary())}}};
    ASSERT_TRUE(driver.Start(launch)) << "no installer window";
    ASSERT_TRUE(driver.TypePath(Wide(destination)));
    const e2e::InstallOutcome outcome = driver.PressInstallAndWait();
    ASSERT_TRUE(outcome.finishedPage);
    ASSERT_TRUE(driver.Press(e2e::kFinishText));
    ASSERT_EQ(driver.WaitForExit(), 0u);
  }
  const FileTreeSnapshot byWindow = SnapshotTree(destination);
  const ShortcutFile shortcutByWindow = ReadShortcutFile(ShortcutPath());
  ASSERT_TRUE(PathExists(destination + "\\Norvane\\Norvane.exe"));
  ASSERT_EQ(shortcutByWindow, ProductShortcut(Wide(destination)));
  ASSERT_TRUE(RemoveTree(destination));
  ASSERT_TRUE(DeleteFileW(ShortcutPath().c_str()));
  ASSERT_TRUE(DeleteFileA(ArchiveCopy().c_str()));

  const SilentRun run = RunInstaller(L"/S /D=" + Wide(destination));
  ASSERT_TRUE(run.finished) << "the installer did not end";
  EXPECT_EQ(run.exitCode, 0u);
  EXPECT_FALSE(run.windowSeen);
  EXPECT_EQ(WithoutInstallationTimes(SnapshotTree(destination)),
            WithoutInstallationTimes(byWindow));
  EXPECT_EQ(ReadShortcutFile(ShortcutPath()), shortcutByWindow);
  EXPECT_TRUE(ReadWholeFile(ArchiveCopy()) == ReadWholeFile(NORVANE_PRODUCT_ARCHIVE_PATH));
}

// The switches in lower case are the same switches.
// The windows of one process that EnumWindows finds.
struct ProcessWindows {
  DWORD processId;
  std::vector<HWND> found;
};

BOOL CALLBACK CollectProcessWindow(HWND window, LPARAM context) {
  auto& wanted = *reinterpret_cast<ProcessWindows*>(context);
  DWORD owner = 0;
  GetWindowThreadProcessId(window, &owner);
  if (owner == wanted.processId)
    wanted.found.push_back(window);
  return TRUE;
}

// The process's top-level windows, hidden ones among them.
std::vector<HWND> TopLevelWindowsOf(DWORD processId) {
  ProcessWindows search{processId, {}};
  EnumWindows(&CollectProcessWindow, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

// While it unpacks, the run refuses the session's end with a hidden window
// of its own, whose thread answers while the installing thread is held: the
// window stands from before the first change in the directory (held at the
// walk's first progress report, the product folder made) and is gone once
// the run has ended.
TEST_F(UnattendedRoad, WhileItUnpacksAHiddenWindowOfItsOwnRefusesTheSessionsEnd) {
  const std::string destination = *scratch / "guarded";
  const std::string signal = *scratch / "held";
  std::vector<EnvironmentSetting> environment = e2e::HeldAt("entry-1", Wide(signal));
  environment.push_back({L"TEMP", Wide(Temporary())});
  environment.push_back({L"TMP", Wide(Temporary())});
  bool held = false;
  std::vector<HWND> windows;
  std::vector<DWORD_PTR> answers;
  bool hidden = true;
  const ChildRun child = RunChild(
      L"\"" + SetupExecutablePath() + L"\" /S /D=" + Wide(destination), Wide(scratch->Path()),
      [&](DWORD processId) {
        const UniqueHandle process(OpenProcess(SYNCHRONIZE, FALSE, processId));
        if (!process)
          return;
        while (!PathExists(signal) && WaitForSingleObject(process.Get(), 5) == WAIT_TIMEOUT) {
        }
        held = PathExists(signal);
        if (held) {
          EXPECT_TRUE(PathExists(destination + "\\Norvane"));
          windows = TopLevelWindowsOf(processId);
          for (const HWND window : windows) {
            hidden = hidden && !IsWindowVisible(window);
            DWORD_PTR answer = 0xCC;
            SendMessageTimeoutW(window, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF, SMTO_NORMAL, 5000,
                                &answer);
            answers.push_back(answer);
          }
        }
        DeleteFileA(signal.c_str());
      },
      60000, environment);
  ASSERT_TRUE(held) << "never held at the first entry";
  EXPECT_TRUE(child.finished);
  EXPECT_EQ(child.exitCode, 0u);
  // Windows asks every top-level window and ends nothing while one says no
  // (another of the run's own, the thread's input method window under
  // Wine, may say yes).
  ASSERT_FALSE(windows.empty());
  EXPECT_TRUE(hidden);
  EXPECT_NE(std::count(answers.begin(), answers.end(), DWORD_PTR{FALSE}), 0) << answers.size();
  for (const HWND window : windows)
    EXPECT_FALSE(IsWindow(window));
  EXPECT_TRUE(PathExists(destination + "\\Norvane\\Norvane.exe"));
}

TEST_F(UnattendedRoad, InstallsIntoADirectoryWithSpacesAndChineseCharacters) {
  // "诺文 软件\新 目录": two new levels, GBK characters and spaces.
  const std::string destination =
      *scratch / "\xC5\xB5\xCE\xC4 \xC8\xED\xBC\xFE\\\xD0\xC2 \xC4\xBF\xC2\xBC";
  const SilentRun run = RunInstaller(L"/s /d=" + Wide(destination));
  ASSERT_TRUE(run.finished) << "the installer did not end";
  EXPECT_EQ(run.exitCode, 0u);
  EXPECT_FALSE(run.windowSeen);
  EXPECT_TRUE(PathExists(destination + "\\Norvane\\Norvane.exe"));
  EXPECT_EQ(ReadShortcutFile(ShortcutPath()), ProductShortcut(Wide(destination)));
}

// A destination that refuses new directories (a read-only mount): nothing
// written there, no shortcut, the code of a destination refusing files.
TEST_F(UnattendedRoad, ADestinationThatCannotBeCreatedEndsWithAccessDenied) {
  const std::string existing = std::string(NORVANE_E2E_READONLY_DRIVE) + "\\existing";
  ASSERT_TRUE(PathExists(existing)) << "no read-only drive";
  ExpectFailure(L"/S /D=" + Wide(existing + "\\new"), kSetupAccessDenied);
  EXPECT_EQ(NamesIn(existing), std::vector<std::string>{});
}

// The walk stops when the disk is full: ExtractArchive does not answer 1,
// so the installation is undone (the destination it created gone, the drive
// as it was), no shortcut is written, and the code says the disk is full.
TEST_F(UnattendedRoad, AnExtractionThatStopsOnAFullDiskEndsWithDiskFull) {
  const std::string drive = NORVANE_E2E_FULL_DRIVE;
  const std::string destination = drive + "\\unattended";
  ASSERT_TRUE(PathExists(drive + "\\")) << "no small drive";
  const FileTreeSnapshot driveBefore = SnapshotTree(drive);
  ExpectFailure(L"/S /D=" + Wide(destination), kSetupDiskFull);
  EXPECT_FALSE(PathExists(destination));
  EXPECT_EQ(SnapshotTree(drive), driveBefore);
  RemoveTree(destination);
}

// A reinstallation that stops at a file another process holds open: every
// file it had replaced is back as it was, no shortcut, and the code says a
// file is in use.
TEST_F(UnattendedRoad, AReinstallationThatStopsIsUndone) {
  const std::string destination = *scratch / "held";
  ASSERT_EQ(RunInstaller(L"/S /D=" + Wide(destination)).exitCode, 0u);
  for (const auto& [relative, entry] : SnapshotTree(destination)) {
    if (!entry.isDirectory)
      ASSERT_TRUE(WriteWholeFile(destination + "\\" + relative, "stale"));
  }
  // The folders before 配置 are moved aside whole by then. A file of the
  // user's beside the held one keeps 配置 from being moved whole, which
  // Windows would refuse while the file is open and Wine allows.
  const std::string held = destination + "\\Norvane\\\xC5\xE4\xD6\xC3";
  ASSERT_TRUE(WriteWholeFile(held + "\\mine.txt", "the user's"));
  const FileTreeSnapshot before = SnapshotTree(destination);
  {
    const UniqueHandle file(CreateFileA((held + "\\\xC4\xAC\xC8\xCF\xC5\xE4\xD6\xC3.ini").c_str(),
                                        GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                        FILE_ATTRIBUTE_NORMAL, nullptr));
    ASSERT_TRUE(file.Valid());
    ExpectFailure(L"/S /D=" + Wide(destination), kSetupFileInUse);
  }
  EXPECT_EQ(SnapshotTree(destination), before);
}

// A reinstallation over an earlier installation ends with 0 at once; the
// folders it moved aside whole are deleted by its leftover finisher after
// it, and the tree is then exactly the first installation's (the
// uninstaller and the record aside, which each installation writes anew).
TEST_F(UnattendedRoad, AReinstallationLeavesTheProductsTreeOnceItsFinisherIsDone) {
  const std::string destination = *scratch / "again";
  ASSERT_EQ(RunInstaller(L"/S /D=" + Wide(destination)).exitCode, 0u);
  FileTreeSnapshot first = SnapshotTree(destination);
  ASSERT_EQ(RunInstaller(L"/S /D=" + Wide(destination)).exitCode, 0u);
  EXPECT_TRUE(e2e::WaitForLeftoverFinisher(Wide(destination)));
  FileTreeSnapshot after = SnapshotTree(destination);
  for (const std::string& written : kInstallationFiles) {
    first.erase(written);
    after.erase(written);
  }
  std::vector<std::string> differing;
  for (const auto& [path, entry] : after) {
    const auto found = first.find(path);
    if (found == first.end() || !(found->second == entry))
      differing.push_back(path);
  }
  for (const auto& [path, entry] : first) {
    if (after.find(path) == after.end())
      differing.push_back(path);
  }
  EXPECT_EQ(differing, std::vector<std::string>{});
}

// A file stands where the product folder goes: the walk cannot create the
// folder, for no cause a tool can act on, so the code is the general one;
// the destination is as it was.
TEST_F(UnattendedRoad, AFileInThePlaceOfTheProductFolderEndsWithTheGeneralCode) {
  const std::string destination = *scratch / "file in the way";
  ASSERT_TRUE(CreateDirectoryA(destination.c_str(), nullptr));
  ASSERT_TRUE(WriteWholeFile(destination + "\\Norvane", "not a folder"));
  const FileTreeSnapshot before = SnapshotTree(destination);
  ExpectFailure(L"/S /D=" + Wide(destination), kSetupFailed);
  EXPECT_EQ(SnapshotTree(destination), before);
}

// The archive copy cannot be written (the temporary directory refuses
// files, or its disk is full): nothing is unpacked, no part of a copy is
// left behind, and the code names the temporary directory.
TEST_F(UnattendedRoad, AnArchiveCopyThatCannotBeWrittenEndsWithTempUnwritable) {
  const std::string destination = *scratch / "never";
  const std::string full = std::string(NORVANE_E2E_FULL_DRIVE) + "\\temp";
  ASSERT_TRUE(CreateDirectoryA(full.c_str(), nullptr)) << "no small drive";
  for (const std::string& temporary :
       {std::string(NORVANE_E2E_READONLY_DRIVE) + "\\existing", full}) {
    SCOPED_TRACE(temporary);
    ExpectFailure(L"/S /D=" + Wide(destination), kSetupArchiveCopyFailed, temporary);
    EXPECT_FALSE(PathExists(destination));
    EXPECT_EQ(NamesIn(temporary), std::vector<std::string>{});
  }
  RemoveTree(full);
}

// An empty /D= is no directory: nothing at all is written, not even the
// archive copy.
TEST_F(UnattendedRoad, AnEmptyDirectoryEndsWithBadCommandLineHavingWrittenNothing) {
  for (const wchar_t* arguments : {L"/S /D=", L"/S /D=\"\""}) {
    SCOPED_TRACE(testing::PrintToString(std::wstring(arguments)));
    const FileTreeSnapshot before = SnapshotTree(scratch->Path());
    ExpectFailure(arguments, kSetupBadCommandLine);
    EXPECT_EQ(SnapshotTree(scratch->Path()), before);
  }
}

// The shortcut cannot be saved on the desktop (its folder refuses files, or
// it does not exist, so the desktop lookup finds nothing): the product
// stays installed and the run is a success (exit code 0) whose log says the
// shortcut is missing, and no Norvane.lnk lands anywhere else, the
// installer's own folder (its current directory) and the one it was started
// from included.
TEST_F(UnattendedRoad, ADesktopThatTakesNoShortcutEndsWithItsCodeKeepingTheProduct) {
  const std::string readOnly = std::string(NORVANE_E2E_READONLY_DRIVE) + "\\existing";
  ASSERT_TRUE(PathExists(readOnly)) << "no read-only drive";
  const std::string missing = *scratch / "no desktop";
  const std::string installerFolder = Ansi(FolderOf(SetupExecutablePath()));
  struct Case {
    const char* what;
    std::string desktop;
  } cases[] = {{"desktop folder refuses files", readOnly}, {"desktop folder missing", missing}};
  int run = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string destination = *scratch / "installed" + std::to_string(run++);
    SilentRun silent;
    {
      const ScopedDesktopFolder desktop(Wide(c.desktop));
      ASSERT_TRUE(desktop.Set());
      silent = RunInstaller(L"/S /LOG=run.log /D=" + Wide(destination));
    }
    ASSERT_TRUE(silent.finished) << "the installer did not end";
    EXPECT_EQ(silent.exitCode, 0u);
    const ByteBlock logBytes = ReadWholeFile(*scratch / "run.log");
    const std::string log(logBytes.begin(), logBytes.end());
    EXPECT_NE(log.find("Norvane.exe: not written; the installation is kept and complete without "
                       "it\r\nexit code: 0\r\n"),
              std::string::npos)
        << log;
    EXPECT_FALSE(silent.windowSeen);
    EXPECT_TRUE(PathExists(destination + "\\Norvane\\Norvane.exe")) << "the product went";
    for (const std::string& folder : {readOnly, scratch->Path(), installerFolder}) {
      EXPECT_FALSE(PathExists(folder + "\\Norvane.lnk")) << folder;
    }
    EXPECT_FALSE(PathExists(missing));
    EXPECT_FALSE(PathExists(ShortcutFileAnsi()));
  }
}

// The local application data folder of the Wine user, without a final
// backslash.
std::string LocalApplicationData() {
  char folder[MAX_PATH] = {};
  if (!SHGetSpecialFolderPathA(nullptr, folder, CSIDL_LOCAL_APPDATA, FALSE))
    return {};
  return folder;
}

// The record beside an installed product, as its GBK text.
std::string RecordText(const std::string& directory) {
  const ByteBlock bytes = ReadWholeFile(directory + "\\Norvane\\Uninstall.dat");
  return std::string(bytes.begin(), bytes.end());
}

// Expects the product installed under directory, found again through the
// Apps entry, with the shortcut naming it.
void ExpectInstalledUnder(const std::string& directory) {
  EXPECT_TRUE(PathExists(directory + "\\Norvane\\Norvane.exe")) << directory;
  EXPECT_TRUE(PathExists(directory + "\\Norvane\\Uninstall.exe")) << directory;
  EXPECT_EQ(AppsEntryText(L"InstallLocation"), Wide(directory + "\\Norvane"));
  EXPECT_EQ(ReadShortcutFile(ShortcutPath()), ProductShortcut(Wide(directory)));
}

// /S without /D=, as a package manager installs or upgrades: under
// %LOCALAPPDATA%\Programs on a fresh machine (in either case of the
// switch), then, after an installation elsewhere, where that one
// is, as long as its uninstaller is there: one installation, one Apps entry.
TEST_F(UnattendedRoad, WithoutADirectoryInstallsUnderLocalProgramsOrWhereTheEarlierOneIs) {
  const std::string programs = LocalApplicationData() + "\\Programs";
  ASSERT_NE(programs, "\\Programs");
  RemoveTree(programs + "\\Norvane");
  const bool programsExisted = PathExists(programs);
  DeleteAppsEntry();
  struct Cleanup {
    std::string programs;
    bool programsExisted;
    ~Cleanup() {
      RemoveTree(programsExisted ? programs + "\\Norvane" : programs);
      DeleteAppsEntry();
    }
  } cleanup{programs, programsExisted};

  for (const wchar_t* arguments : {L"/S", L"/s"}) {
    SCOPED_TRACE(testing::PrintToString(std::wstring(arguments)));
    const SilentRun fresh = RunInstaller(arguments);
    ASSERT_TRUE(fresh.finished) << "the installer did not end";
    EXPECT_EQ(fresh.exitCode, 0u);
    EXPECT_FALSE(fresh.windowSeen);
    ExpectInstalledUnder(programs);
  }
  // The second run was a reinstallation: its finisher deletes the old
  // trees meanwhile.
  EXPECT_TRUE(e2e::WaitForLeftoverFinisher(Wide(programs + "\\Norvane")));
  ASSERT_TRUE(RemoveTree(programs + "\\Norvane"));

  const std::string elsewhere = *scratch / "elsewhere";
  ASSERT_EQ(RunInstaller(L"/S /D=" + Wide(elsewhere)).exitCode, 0u);
  ASSERT_TRUE(DeleteFileA((elsewhere + "\\Norvane\\Norvane.exe").c_str()));
  const SilentRun again = RunInstaller(L"/S");
  ASSERT_TRUE(again.finished) << "the installer did not end";
  EXPECT_EQ(again.exitCode, 0u);
  EXPECT_FALSE(again.windowSeen);
  ExpectInstalledUnder(elsewhere);
  EXPECT_FALSE(PathExists(programs + "\\Norvane"));

  // An earlier installation whose uninstaller is gone is no longer followed.
  // That was a reinstallation: its leftover finisher runs from the
  // uninstaller until it is done.
  EXPECT_TRUE(e2e::WaitForLeftoverFinisher(Wide(elsewhere)));
  ASSERT_TRUE(DeleteFileA((elsewhere + "\\Norvane\\Uninstall.exe").c_str()));
  ASSERT_TRUE(DeleteFileA((elsewhere + "\\Norvane\\Norvane.exe").c_str()));
  EXPECT_EQ(RunInstaller(L"/S").exitCode, 0u);
  ExpectInstalledUnder(programs);
  EXPECT_FALSE(PathExists(elsewhere + "\\Norvane\\Norvane.exe"));
}

// /D= in quotes, as people and tools write it: the quotes are not part of
// the directory.
TEST_F(UnattendedRoad, AQuotedDirectoryIsTheDirectoryInside) {
  const std::string destination = *scratch / "Norvane Apps";
  const SilentRun run = RunInstaller(L"/S /D=\"" + Wide(destination) + L"\"");
  ASSERT_TRUE(run.finished) << "the installer did not end";
  EXPECT_EQ(run.exitCode, 0u);
  EXPECT_FALSE(run.windowSeen);
  ExpectInstalledUnder(destination);
  EXPECT_EQ(NamesIn(scratch->Path()), (std::vector<std::string>{"Norvane Apps", "temp"}));
}

// Another spelling of a directory: installed into its one normal form,
// which is created, recorded, registered and put on the shortcut; a
// component Windows would trim (a trailing space or dot) is refused before
// anything is written. The relative directory lies below the installer's own
// folder, a copy of it here.
TEST_F(UnattendedRoad, AnotherSpellingInstallsIntoItsOneNormalFormOrIsRefused) {
  const std::string setup = *scratch / "setup";
  ASSERT_TRUE(CreateDirectoryA(setup.c_str(), nullptr));
  const std::wstring installer = Wide(setup + "\\NorvaneSetup.exe");
  ASSERT_TRUE(CopyFileW(SetupExecutablePath().c_str(), installer.c_str(), TRUE));
  struct Case {
    std::string typed;   // the directory given to /D=
    std::string normal;  // where it must land; empty: refused
  } cases[] = {
      {*scratch / "Soft ", ""},
      {*scratch / "Soft.", ""},
      {*scratch / "Soft .\\x", ""},
      {*scratch / "doubled\\\\back\\\\slashes\\\\", *scratch / "doubled\\back\\slashes"},
      {*scratch / "forward/slashes/", *scratch / "forward\\slashes"},
      {*scratch / "dots\\.\\never\\..\\kept", *scratch / "dots\\kept"},
      {"..\\relative", *scratch / "relative"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    const std::vector<std::string> before = NamesIn(scratch->Path());
    const SilentRun run = RunInstaller(L"/S /D=" + Wide(c.typed), {}, installer);
    ASSERT_TRUE(run.finished) << "the installer did not end";
    EXPECT_FALSE(run.windowSeen);
    if (c.normal.empty()) {
      EXPECT_EQ(run.exitCode, static_cast<DWORD>(kSetupBadCommandLine));
      EXPECT_EQ(NamesIn(scratch->Path()), before);
      EXPECT_EQ(NamesIn(Temporary()), std::vector<std::string>{}) << "the archive copy was written";
      continue;
    }
    EXPECT_EQ(run.exitCode, 0u);
    ExpectInstalledUnder(c.normal);
    const std::string record = RecordText(c.normal);
    EXPECT_NE(record.find(c.normal + "\\Norvane\\Norvane.exe"), std::string::npos) << record;
    for (const char* spelling : {"\\\\back", "/", "\\.\\", "\\..\\", "never", "setup\\.."})
      EXPECT_EQ(record.find(spelling), std::string::npos) << spelling << " in " << record;
  }
  EXPECT_FALSE(PathExists(*scratch / "dots\\never"));
  EXPECT_FALSE(PathExists(setup + "\\relative"));
}

// The window road: the path box's spelling is installed into in its normal
// form, which the box then shows; a trailing space gets the failure box on
// the directory page, with nothing written.
TEST_F(UnattendedRoad, TheWindowInstallsIntoTheNormalFormAndRefusesATrailingSpace) {
  e2e::InstallerDriver driver;
  e2e::Launch launch{SetupExecutablePath(),
                     Wide(scratch->Path()),
                     {{L"TEMP", Wide(Temporary())}, {L"TMP", Wide(Temporary())}}};
  ASSERT_TRUE(driver.Start(launch)) << "no installer window";
  const std::wstring trailing = Wide(*scratch / "Soft ");
  ASSERT_TRUE(driver.TypePath(trailing));
  const e2e::InstallOutcome refused = driver.PressInstallAndWait();
  ASSERT_TRUE(refused.box.has_value()) << "no failure box";
  // "安装失败，请检查安装路径后重试", caption "信息", the error icon
  EXPECT_EQ(refused.box->text,
            L"\x5B89\x88C5\x5931\x8D25\xFF0C\x8BF7\x68C0\x67E5\x5B89\x88C5\x8DEF"
            L"\x5F84\x540E\x91CD\x8BD5");
  EXPECT_EQ(refused.box->caption, L"\x4FE1\x606F");
  EXPECT_EQ(refused.box->icon, e2e::BoxIcon::kError);
  EXPECT_EQ(driver.VisiblePage(), e2e::Page::kDirectory);
  ASSERT_TRUE(driver.DismissMessageBox(*refused.box));
  EXPECT_EQ(driver.PathText(), trailing);
  EXPECT_EQ(NamesIn(scratch->Path()), std::vector<std::string>{"temp"});
  EXPECT_EQ(NamesIn(Temporary()), std::vector<std::string>{});

  const std::string normal = *scratch / "window\\dots\\kept";
  ASSERT_TRUE(driver.TypePath(Wide(*scratch / "window//dots\\.\\never\\..\\kept\\")));
  const e2e::InstallOutcome outcome = driver.PressInstallAndWait();
  ASSERT_TRUE(outcome.finishedPage);
  EXPECT_EQ(driver.PathText(), Wide(normal));
  ASSERT_TRUE(driver.Press(e2e::kFinishText));
  ASSERT_EQ(driver.WaitForExit(), 0u);
  ExpectInstalledUnder(normal);
  EXPECT_FALSE(PathExists(*scratch / "window\\dots\\never"));
}

}  // namespace
