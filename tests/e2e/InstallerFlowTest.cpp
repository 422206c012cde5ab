// NorvaneSetup.exe end to end: started from another folder as a user starts
// it, driven through its window, and judged by what the screen shows, the
// exit code and the files on disk.
//
// Each case runs a copy of the real executable from a folder of its own
// ("bin"), started with another working directory and, except for the full
// installation, with a temporary directory of its own (TEMP and TMP), so
// that nothing outside the case's scratch folders can change unseen.
#include <windows.h>

#include <algorithm>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/e2e/InstallerDriver.h"
#include "tests/e2e/ProductTree.h"
#include "tests/support/FileTree.h"

namespace {

using e2e::BoxIcon;
using e2e::InstallerDriver;
using e2e::InstallOutcome;
using e2e::MessageBoxView;
using e2e::Page;
using e2e::Wide;

// "信息", "请选择安装路径", "安装失败，请检查安装路径后重试",
// "无法写入临时文件，请检查磁盘空间后重试".
constexpr wchar_t kInformationCaption[] = L"\x4FE1\x606F";
constexpr wchar_t kChooseDirectory[] = L"\x8BF7\x9009\x62E9\x5B89\x88C5\x8DEF\x5F84";
constexpr wchar_t kInstallationFailed[] =
    L"\x5B89\x88C5\x5931\x8D25\xFF0C\x8BF7\x68C0\x67E5\x5B89\x88C5\x8DEF\x5F84\x540E\x91CD\x8BD5";
constexpr wchar_t kArchiveCopyFailed[] =
    L"\x65E0\x6CD5\x5199\x5165\x4E34\x65F6\x6587\x4EF6\xFF0C\x8BF7\x68C0\x67E5\x78C1\x76D8\x7A7A"
    L"\x95F4\x540E\x91CD\x8BD5";
// Page 1's label "正在安装...".
constexpr wchar_t kInstallingText[] = L"\x6B63\x5728\x5B89\x88C5...";

constexpr char kArchiveCopyName[] = "Norvane.zip";

std::string WorkingFolder() {
  char folder[MAX_PATH] = {};
  GetCurrentDirectoryA(MAX_PATH, folder);
  return folder;
}

// "N directories, M files, B bytes" of what lies below path, for the log of
// what a fault left behind.
std::string Summary(const std::string& path) {
  if (!PathExists(path))
    return "nothing (" + path + " does not exist)";
  const FileTreeSnapshot tree = SnapshotTree(path);
  std::size_t directories = 0, files = 0, bytes = 0;
  for (const auto& [relative, entry] : tree) {
    if (entry.isDirectory) {
      ++directories;
    } else {
      ++files;
      bytes += entry.content.size();
    }
  }
  return std::to_string(directories) + " directories, " + std::to_string(files) + " files, " +
         std::to_string(bytes) + " bytes below " + path;
}

// The mark in the name of an original moved aside while its replacement is
// written: the file's name, this mark and the run's tag.
constexpr char kMovedAsideMark[] = ".~replaced-";

std::vector<std::string> MovedAsideNames(const std::string& path) {
  std::vector<std::string> names;
  for (const auto& [relative, entry] : SnapshotTree(path)) {
    if (relative.find(kMovedAsideMark) != std::string::npos)
      names.push_back(relative);
  }
  return names;
}

// Turns an installed product into an older one as a user's machine would
// hold it: every file "stale", some hidden or system, all with old times.
void AgeInstallation(const std::string& destination) {
  std::size_t index = 0;
  for (const ProductEntry& entry : Product()) {
    if (entry.isDirectory)
      continue;
    const std::string path = destination + "\\" + entry.path;
    ASSERT_TRUE(WriteWholeFile(path, "stale")) << path;
    const DWORD attributes[] = {FILE_ATTRIBUTE_NORMAL, FILE_ATTRIBUTE_HIDDEN,
                                FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE};
    ASSERT_TRUE(SetFileAttributesA(path.c_str(), attributes[index++ % 3])) << path;
    ASSERT_TRUE(SetTimesOf(path, DistinctFileTimes())) << path;
  }
}

void ExpectBox(const std::optional<MessageBoxView>& box, const wchar_t* text, BoxIcon icon) {
  ASSERT_TRUE(box.has_value()) << "no message box";
  EXPECT_EQ(box->caption, kInformationCaption);
  EXPECT_EQ(box->text, text);
  EXPECT_EQ(box->icon, icon) << e2e::BoxIconName(box->icon);
  EXPECT_EQ(box->buttons.size(), 1u);
}

class Installer : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    binFolder = std::make_unique<ScratchDirectory>("e2e-bin");
    CopyFileW(e2e::SetupExecutablePath().c_str(),
              e2e::Wide(*binFolder / "NorvaneSetup.exe").c_str(), FALSE);
    CreateDirectoryA(ScreenshotFolder().c_str(), nullptr);
  }
  static void TearDownTestSuite() { binFolder.reset(); }

  void SetUp() override {
    ASSERT_TRUE(PathExists(Executable())) << "NorvaneSetup.exe was not copied";
    scratch = std::make_unique<ScratchDirectory>("e2e-case");
    ASSERT_TRUE(CreateDirectoryA(Temporary().c_str(), nullptr));
    ASSERT_TRUE(CreateDirectoryA(Elsewhere().c_str(), nullptr));
    binBefore = SnapshotTree(binFolder->Path());
  }
  void TearDown() override {
    driver.reset();
    scratch.reset();
  }

  static std::string Executable() { return *binFolder / "NorvaneSetup.exe"; }
  static std::string ScreenshotFolder() { return WorkingFolder() + "\\screenshots"; }
  std::string Temporary() const { return *scratch / "temp"; }
  std::string Elsewhere() const { return *scratch / "elsewhere"; }
  std::string ArchiveCopy() const { return Temporary() + "\\" + kArchiveCopyName; }

  // Starts the installer from the case's "elsewhere" folder, with the case's
  // temporary directory, or the one given, or (empty) the user's own.
  // settings: more variables for the installer's environment.
  void StartInstaller(std::optional<std::string> temporary = std::nullopt,
                      std::vector<EnvironmentSetting> settings = {}) {
    const std::string temp = temporary.value_or(Temporary());
    driver = std::make_unique<InstallerDriver>();
    e2e::Launch launch{Wide(Executable()), Wide(Elsewhere()), std::move(settings)};
    if (!temp.empty()) {
      launch.environment.push_back({L"TEMP", Wide(temp)});
      launch.environment.push_back({L"TMP", Wide(temp)});
    }
    ASSERT_TRUE(driver->Start(launch)) << "no installer window";
    ASSERT_EQ(driver->VisiblePage(), Page::kDirectory);
  }

  void Screenshot(HWND window, const char* name) {
    const std::string path = ScreenshotFolder() + "\\" + name + ".bmp";
    EXPECT_TRUE(e2e::SaveWindowImage(window, Wide(path))) << path;
  }

  // After a failure: the failure box (the one for the destination unless
  // another text is given), then page 0 with an empty bar and the typed
  // directory still in the box.
  void ExpectFailureThenPageZero(const InstallOutcome& outcome, const std::wstring& typed,
                                 const char* screenshot = nullptr,
                                 const wchar_t* boxText = kInstallationFailed) {
    ASSERT_FALSE(outcome.timedOut);
    EXPECT_FALSE(outcome.finishedPage);
    ExpectBox(outcome.box, boxText, BoxIcon::kError);
    if (!outcome.box)
      return;
    EXPECT_EQ(driver->VisiblePage(), Page::kDirectory);
    // Task-modal without an owner: the installer window takes no input
    // while the box is open.
    EXPECT_FALSE(IsWindowEnabled(driver->Window()));
    if (screenshot != nullptr)
      Screenshot(outcome.box->handle, screenshot);
    ASSERT_TRUE(driver->DismissMessageBox(*outcome.box));
    ASSERT_TRUE(driver->Responsive());
    EXPECT_TRUE(IsWindowEnabled(driver->Window()));
    EXPECT_EQ(driver->VisiblePage(), Page::kDirectory);
    EXPECT_EQ(driver->BarPosition(), 0);
    EXPECT_EQ(driver->PathText(), typed);
  }

  void CloseAndExpectZero() {
    ASSERT_TRUE(driver->Close());
    EXPECT_EQ(driver->WaitForExit(), 0u);
  }

  // Installs into a good directory in this process's run and checks it.
  void InstallInto(const std::string& destination) {
    ASSERT_TRUE(driver->TypePath(Wide(destination)));
    InstallOutcome outcome = driver->PressInstallAndWait();
    ASSERT_FALSE(outcome.timedOut);
    ASSERT_FALSE(outcome.box.has_value()) << "box: " << testing::PrintToString(outcome.box->text);
    ASSERT_TRUE(outcome.finishedPage);
    // A reinstallation's leftover finisher deletes the trees it moved aside.
    EXPECT_TRUE(e2e::WaitForLeftoverFinisher(Wide(destination)));
    ExpectProductIn(destination);
  }

  static inline std::unique_ptr<ScratchDirectory> binFolder;
  std::unique_ptr<ScratchDirectory> scratch;
  std::unique_ptr<InstallerDriver> driver;
  FileTreeSnapshot binBefore;
};

// The user's own temporary directory, as the driver's environment gives it.
std::string UserTemporaryFolder() {
  char path[MAX_PATH + 1] = {};
  DWORD length = GetTempPathA(MAX_PATH + 1, path);
  if (length > 0 && path[length - 1] == '\\')
    path[length - 1] = '\0';
  return path;
}

// The temporary folder less the archive copy and the uninstaller's copy
// folders: the installer removes those an earlier uninstall left there
// (another test's, in the same prefix), and may.
FileTreeSnapshot TemporaryTree(const std::string& temporary) {
  FileTreeSnapshot tree = SnapshotTree(temporary, kArchiveCopyName);
  std::erase_if(tree,
                [](const auto& item) { return item.first.rfind("NorvaneUninstall-", 0) == 0; });
  return tree;
}

TEST_F(Installer, InstallsTheWholeProductAndEndsWithZeroOnPageTwo) {
  const std::string temporary = UserTemporaryFolder();
  const std::string archiveCopy = temporary + "\\" + kArchiveCopyName;
  const bool copyThereBefore = PathExists(archiveCopy);
  FileTreeSnapshot temporaryBefore = TemporaryTree(temporary);
  // "目标 文件夹\诺瓦安装": a fresh directory, two levels, GBK and a space.
  const std::string destination =
      *scratch / "\xC4\xBF\xB1\xEA \xCE\xC4\xBC\xFE\xBC\xD0\\\xC5\xB5\xCD\xDF\xB0\xB2\xD7\xB0";
  // Held half-way through the nineteenth of the 59 entries (a pause point,
  // on the writer thread) until the signal is deleted.
  const std::string bigFile = "Norvane\\bin\\runtime\\NorvaneRuntime.dll";
  const std::string signal = *scratch / "held";
  StartInstaller(std::string(), e2e::HeldAt(ChunkPointHalfWayThrough(bigFile), Wide(signal)));

  // A short path for the picture, then the real one.
  ASSERT_TRUE(driver->TypePath(L"D:\\Norvane"));
  Screenshot(driver->Window(), "page0");
  ASSERT_TRUE(driver->TypePath(Wide(destination)));
  EXPECT_EQ(driver->VisiblePage(), Page::kDirectory);

  ASSERT_TRUE(driver->Press(e2e::kInstallText));
  // Page 1 shows while the handler holds the installer's thread: looked at
  // while the installation is held, with the thread held still meanwhile.
  // The limit guards against a hang only.
  for (DWORD start = GetTickCount(); !PathExists(signal) && GetTickCount() - start < 60000;)
    Sleep(2);
  ASSERT_TRUE(PathExists(signal)) << "the installation was never held";
  ASSERT_TRUE(driver->Suspend());
  const bool sawProgressPage = driver->VisiblePage() == Page::kProgress;
  if (sawProgressPage) {
    Sleep(300);
    Screenshot(driver->Window(), "page1");
    const std::vector<e2e::ControlView> shown = driver->VisibleControls();
    EXPECT_EQ(shown.size(), 2u);
    EXPECT_NE(std::find(shown.begin(), shown.end(), e2e::ControlView{L"Static", kInstallingText}),
              shown.end());
  }
  ASSERT_TRUE(driver->Resume());
  ASSERT_TRUE(DeleteFileA(signal.c_str()));
  EXPECT_TRUE(sawProgressPage) << "page 1 was never seen";

  InstallOutcome outcome = driver->WaitForInstallOutcome();
  ASSERT_FALSE(outcome.timedOut);
  ASSERT_FALSE(outcome.box.has_value());
  ASSERT_TRUE(outcome.finishedPage);
  const std::vector<e2e::ControlView> shown = driver->VisibleControls();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].text, e2e::kFinishText);
  EXPECT_EQ(driver->BarPosition(), 100);
  Screenshot(driver->Window(), "page2");
  ExpectProductIn(destination);

  // Closed on page 2 instead of "安装完成": 0, and the archive copy stays.
  CloseAndExpectZero();
  EXPECT_TRUE(ReadWholeFile(archiveCopy) == ArchiveFileBytes()) << "the archive copy differs";
  EXPECT_EQ(TemporaryTree(temporary), temporaryBefore);
  EXPECT_EQ(SnapshotTree(binFolder->Path()), binBefore);
  if (!copyThereBefore)
    DeleteFileA(archiveCopy.c_str());
}

TEST_F(Installer, AnEmptyDirectoryAsksForOneAndStaysOnPageZero) {
  const FileTreeSnapshot before = SnapshotTree(scratch->Path());
  StartInstaller();
  // Typed, then deleted again: the box is empty.
  ASSERT_TRUE(driver->TypePath(L"C:\\x"));
  ASSERT_TRUE(driver->TypePath(L""));
  InstallOutcome outcome = driver->PressInstallAndWait();
  ExpectBox(outcome.box, kChooseDirectory, BoxIcon::kInformation);
  ASSERT_TRUE(outcome.box.has_value());
  EXPECT_EQ(driver->VisiblePage(), Page::kDirectory);
  EXPECT_FALSE(IsWindowEnabled(driver->Window())) << "the box is not task-modal";
  Screenshot(outcome.box->handle, "box-choose-directory");
  ASSERT_TRUE(driver->DismissMessageBox(*outcome.box));
  ASSERT_TRUE(driver->Responsive());
  EXPECT_TRUE(IsWindowEnabled(driver->Window()));
  EXPECT_EQ(driver->VisiblePage(), Page::kDirectory);
  EXPECT_EQ(driver->BarPosition(), 0);
  EXPECT_EQ(driver->PathText(), L"");
  CloseAndExpectZero();
  EXPECT_EQ(SnapshotTree(scratch->Path()), before) << "something was written";
  EXPECT_EQ(SnapshotTree(binFolder->Path()), binBefore);
}

// Not empty, but no folder Windows can hold as typed (it drops trailing
// spaces): the failure box on the directory page, and nothing written, not
// even the archive copy.
TEST_F(Installer, ADirectoryOfSpacesIsRefusedBeforeAnythingIsWritten) {
  StartInstaller();
  ASSERT_TRUE(driver->TypePath(L"   "));
  ExpectFailureThenPageZero(driver->PressInstallAndWait(), L"   ");
  EXPECT_FALSE(PathExists(ArchiveCopy())) << "the archive copy was written";
  CloseAndExpectZero();
  EXPECT_EQ(SnapshotTree(binFolder->Path()), binBefore);
}

TEST_F(Installer, ARelativeDirectoryLandsUnderTheExecutablesFolder) {
  const FileTreeSnapshot elsewhereBefore = SnapshotTree(Elsewhere());
  // Started with "elsewhere" as its working directory.
  StartInstaller();
  ASSERT_TRUE(driver->TypePath(L"relative\\target"));
  InstallOutcome outcome = driver->PressInstallAndWait();
  ASSERT_TRUE(outcome.finishedPage);
  ExpectProductIn(*binFolder / "relative\\target");
  CloseAndExpectZero();
  EXPECT_EQ(SnapshotTree(Elsewhere()), elsewhereBefore) << "written under the working directory";
  RemoveTree(*binFolder / "relative");
}

TEST_F(Installer, ADirectoryWithOrWithoutATrailingBackslashInstalls) {
  for (const char* suffix : {"", "\\"}) {
    SCOPED_TRACE(suffix);
    const std::string destination = *scratch / (std::string("dest") + (*suffix ? "2" : "1"));
    StartInstaller();
    ASSERT_TRUE(driver->TypePath(Wide(destination + suffix)));
    InstallOutcome outcome = driver->PressInstallAndWait();
    ASSERT_TRUE(outcome.finishedPage);
    ExpectProductIn(destination);
    CloseAndExpectZero();
  }
}

// ExpectProductIn finds nothing else: no original is left moved aside.
TEST_F(Installer, InstallingAgainReplacesEveryFile) {
  const std::string destination = *scratch / "again";
  StartInstaller();
  InstallInto(destination);
  CloseAndExpectZero();
  for (const ProductEntry& entry : Product()) {
    if (!entry.isDirectory) {
      ASSERT_TRUE(WriteWholeFile(destination + "\\" + entry.path, "stale"));
    }
  }
  StartInstaller();
  InstallInto(destination);
  CloseAndExpectZero();
}

// Faults: each ends on page 0 with the failure box, and nothing outside the
// destination changes but the archive copy.
class InstallerFault : public Installer {
 protected:
  // Everything but the destination (when it lies in the case's scratch) and
  // the archive copy.
  FileTreeSnapshot Outside(const std::string& destinationInScratch) const {
    FileTreeSnapshot tree = SnapshotTree(scratch->Path(), destinationInScratch);
    tree.erase("temp\\" + std::string(kArchiveCopyName));
    return tree;
  }

  // atTheBox runs while the failure box is open.
  void RunFault(const std::string& typed, const std::string& destinationInScratch,
                const char* screenshot = nullptr, const wchar_t* boxText = kInstallationFailed,
                std::optional<std::string> temporary = std::nullopt,
                const std::function<void()>& atTheBox = {}) {
    const FileTreeSnapshot before = Outside(destinationInScratch);
    StartInstaller(temporary);
    ASSERT_TRUE(driver->TypePath(Wide(typed)));
    const InstallOutcome outcome = driver->PressInstallAndWait();
    if (atTheBox && outcome.box)
      atTheBox();
    ExpectFailureThenPageZero(outcome, Wide(typed), screenshot, boxText);
    CloseAndExpectZero();
    EXPECT_EQ(Outside(destinationInScratch), before);
    EXPECT_EQ(SnapshotTree(binFolder->Path()), binBefore);
  }
};

TEST_F(InstallerFault, TheDestinationIsAnExistingFile) {
  const std::string file = *scratch / "occupied";
  const std::string content = "a file, not a directory";
  ASSERT_TRUE(WriteWholeFile(file, content));
  RunFault(file, "occupied", "box-installation-failed");
  EXPECT_TRUE(ReadWholeFile(file) == ByteBlock(content.begin(), content.end()));
  EXPECT_TRUE(ReadWholeFile(ArchiveCopy()) == ArchiveFileBytes());
  std::cout << "destination is a file: left the file unchanged, nothing beside it\n";
}

TEST_F(InstallerFault, TheDestinationRefusesNewFiles) {
  // A read-only mount: refused whoever asks, root included.
  const std::string drive = NORVANE_E2E_READONLY_DRIVE;
  const std::string existing = drive + "\\existing";
  ASSERT_TRUE(PathExists(existing)) << "no read-only drive " << drive;
  for (const std::string& destination : {existing, existing + "\\new"}) {
    SCOPED_TRACE(destination);
    RunFault(destination, "");
    EXPECT_EQ(NamesIn(existing), std::vector<std::string>{});
    std::cout << "refused directory " << destination << ": left " << Summary(existing) << "\n";
  }
}

// The installation created the destination: undone, it leaves the drive as
// it was, before the box shows.
TEST_F(InstallerFault, TheDiskFillsUpWhileUnpacking) {
  const std::string drive = NORVANE_E2E_FULL_DRIVE;
  ASSERT_TRUE(PathExists(drive + "\\")) << "no small drive " << drive;
  const std::string destination = drive + "\\Norvane installed";
  const FileTreeSnapshot driveBefore = SnapshotTree(drive);
  RunFault(destination, "", nullptr, kInstallationFailed, std::nullopt, [&] {
    EXPECT_FALSE(PathExists(destination)) << "at the box: " << Summary(destination);
  });
  EXPECT_EQ(SnapshotTree(drive), driveBefore);
  std::cout << "disk full: left " << Summary(destination) << "\n";
  RemoveTree(destination);
}

// A reinstallation over an older product that stops half-way: every file
// it had replaced is back byte for byte, with its attributes and times,
// and nothing new is left, before the box shows.
TEST_F(InstallerFault, AProductFileIsHeldOpenByAnotherProcess) {
  const std::string destination = *scratch / "held";
  StartInstaller();
  InstallInto(destination);
  CloseAndExpectZero();
  AgeInstallation(destination);
  // The driver is another process than the installer: its handle without
  // sharing stops the installer's moving that one file aside. The walk goes
  // in archive order, so the files before it were replaced and the folders
  // before it (bin to 数据) moved aside whole by then. A file of the user's
  // beside the held one keeps its folder (配置) from being moved whole,
  // which Windows would refuse while the file is open and Wine allows.
  const std::string heldFolder = "Norvane\\\xC5\xE4\xD6\xC3";
  const std::string heldEntry = heldFolder + "\\\xC4\xAC\xC8\xCF\xC5\xE4\xD6\xC3.ini";
  ASSERT_TRUE(WriteWholeFile(destination + "\\" + heldFolder + "\\mine.txt", "the user's"));
  const FileTreeSnapshot before = SnapshotTree(destination);
  const auto timesBefore = SnapshotFileTimes(destination);
  HANDLE file = CreateFileA((destination + "\\" + heldEntry).c_str(), GENERIC_READ, 0, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  // While it is held, the held file cannot be read.
  FileTreeSnapshot beforeButHeld = before;
  beforeButHeld.erase(heldEntry);
  RunFault(destination, "held", nullptr, kInstallationFailed, std::nullopt,
           [&] { EXPECT_EQ(SnapshotTree(destination, heldEntry), beforeButHeld) << "at the box"; });
  CloseHandle(file);
  EXPECT_EQ(SnapshotTree(destination), before);
  EXPECT_EQ(SnapshotFileTimes(destination), timesBefore);
  EXPECT_EQ(MovedAsideNames(destination), std::vector<std::string>{});
  std::cout << "held product file: " << before.size() << " entries back as they were\n";
}

// An installation killed half-way leaves the originals it had moved aside;
// the next one into the same directory takes them up and, once it
// succeeded, leaves the product alone, without a moved-aside copy.
TEST_F(Installer, TheNextInstallationTakesUpWhatAKilledOneLeft) {
  const std::string destination = *scratch / "killed";
  StartInstaller();
  InstallInto(destination);
  CloseAndExpectZero();
  AgeInstallation(destination);

  // Held inside the first file of the folder 文档, which was moved aside
  // whole after the top folder's files and bin, and ended there.
  const std::string signal = *scratch / "held";
  StartInstaller(std::nullopt,
                 e2e::HeldAt(ChunkPointHalfWayThrough("Norvane\\\xCE\xC4\xB5\xB5\\"
                                                      "\xB8\xFC\xD0\xC2\xC8\xD5\xD6\xBE.txt"),
                             Wide(signal)));
  ASSERT_TRUE(driver->TypePath(Wide(destination)));
  ASSERT_TRUE(driver->Press(e2e::kInstallText));
  const std::string folderAside =
      destination + "\\Norvane\\\xCE\xC4\xB5\xB5" + kMovedAsideMark + "*";
  const auto folderMovedAside = [&] {
    WIN32_FIND_DATAA found;
    const HANDLE search = FindFirstFileA(folderAside.c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
      return false;
    FindClose(search);
    return true;
  };
  // The limit guards against a hang only.
  for (DWORD start = GetTickCount(); !PathExists(signal) && GetTickCount() - start < 60000;)
    Sleep(2);
  ASSERT_TRUE(PathExists(signal)) << "the installation was never held half-way";
  EXPECT_TRUE(folderMovedAside());
  driver.reset();  // ends the process
  const std::vector<std::string> left = MovedAsideNames(destination);
  EXPECT_FALSE(left.empty());
  std::cout << "killed: " << left.size() << " originals left moved aside\n";

  StartInstaller();
  InstallInto(destination);
  CloseAndExpectZero();
  EXPECT_EQ(MovedAsideNames(destination), std::vector<std::string>{});
}

// The copy cannot be written: another directory would fail the same way,
// so the box names the disk. Nothing is unpacked, and no part of a copy is
// left behind.
TEST_F(InstallerFault, AnArchiveCopyThatCannotBeWrittenShowsItsOwnBoxAndUnpacksNothing) {
  const std::string full = std::string(NORVANE_E2E_FULL_DRIVE) + "\\temp";
  ASSERT_TRUE(CreateDirectoryA(full.c_str(), nullptr)) << "no small drive";
  const std::string readOnly = std::string(NORVANE_E2E_READONLY_DRIVE) + "\\existing";
  ASSERT_TRUE(PathExists(readOnly)) << "no read-only drive";
  struct Case {
    const char* what;
    std::string temporary;
    const char* screenshot;
  } cases[] = {
      {"temporary folder on a full disk", full, "box-archive-copy-failed"},
      {"temporary folder that refuses files", readOnly, nullptr},
  };
  const std::string destination = *scratch / "never";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RunFault(destination, "never", c.screenshot, kArchiveCopyFailed, c.temporary);
    EXPECT_FALSE(PathExists(destination)) << Summary(destination);
    EXPECT_EQ(NamesIn(c.temporary), std::vector<std::string>{});
  }
  RemoveTree(full);
}

TEST_F(InstallerFault, AnArchiveCopyHeldOpenByAnotherProgramIsNotUnpacked) {
  // An earlier run's copy, intact, held open without sharing: it must not be
  // unpacked in place of the copy that could not be written.
  HANDLE stale = CreateFileA(ArchiveCopy().c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                             CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(stale, INVALID_HANDLE_VALUE);
  DWORD written = 0;
  ASSERT_TRUE(WriteFile(stale, ArchiveFileBytes().data(),
                        static_cast<DWORD>(ArchiveFileBytes().size()), &written, nullptr));
  const std::string destination = *scratch / "never";
  RunFault(destination, "never", nullptr, kArchiveCopyFailed);
  CloseHandle(stale);
  EXPECT_FALSE(PathExists(destination)) << Summary(destination);
  EXPECT_TRUE(ReadWholeFile(ArchiveCopy()) == ArchiveFileBytes());
  std::cout << "archive copy held open: left " << Summary(destination) << "\n";
}

TEST_F(InstallerFault, AfterAFailureASecondPressWithAGoodDirectoryInstalls) {
  const std::string file = *scratch / "occupied";
  ASSERT_TRUE(WriteWholeFile(file, "x"));
  StartInstaller();
  ASSERT_TRUE(driver->TypePath(Wide(file)));
  ExpectFailureThenPageZero(driver->PressInstallAndWait(), Wide(file));
  InstallInto(*scratch / "good");
  EXPECT_EQ(driver->BarPosition(), 100);
  CloseAndExpectZero();
}

TEST_F(Installer, ClosingOnPageZeroEndsWithZeroAndWritesNothing) {
  const FileTreeSnapshot before = SnapshotTree(scratch->Path());
  const FileTreeSnapshot userTemporaryBefore = SnapshotTree(UserTemporaryFolder());
  StartInstaller();
  ASSERT_TRUE(driver->TypePath(Wide(*scratch / "unused")));
  CloseAndExpectZero();
  EXPECT_EQ(SnapshotTree(scratch->Path()), before);
  EXPECT_EQ(SnapshotTree(UserTemporaryFolder()), userTemporaryBefore);
  EXPECT_EQ(SnapshotTree(binFolder->Path()), binBefore);
}

}  // namespace
