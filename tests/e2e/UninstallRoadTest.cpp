// The uninstaller end to end: NorvaneSetup.exe installs (unattended, as a
// deployment tool would, or through its window), then the Apps list's entry
// is read back through the registry functions and its UninstallString (or
// QuietUninstallString) started exactly as Windows starts it: the stored
// line handed to CreateProcessW without an application name. Judged by the
// boxes on the screen, the exit codes, the files on disk, the desktop
// shortcut and the registry.
//
// Each case has a scratch folder and a temporary directory of its own (TEMP
// and TMP), where the uninstaller's finishing copy goes.
#include <windows.h>
#include <shlobj.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "installation/ExitCodes.h"
#include "installation/JournalIdentity.h"
#include "installation/RecordFile.h"
#include "installation/RunLog.h"
#include "tests/e2e/InstallerDriver.h"
#include "tests/e2e/ProductTree.h"
#include "tests/support/AppsEntryValues.h"
#include "tests/support/FileTree.h"
#include "tests/support/ProcessOutput.h"
#include "tests/support/ShortcutFile.h"
#include "tests/support/UnixLink.h"
#include "text/TextConversion.h"
#include "win/UniqueHandle.h"

namespace {

using e2e::BoxIcon;
using e2e::InstallerDriver;
using e2e::MessageBoxView;
using e2e::SetupExecutablePath;
using e2e::Wide;

// "Norvane卸载", "确定要卸载 Norvane 吗？", "Norvane 已成功卸载", and the
// start of the box that names what was left, "Norvane 未能完全卸载。".
constexpr wchar_t kCaption[] = L"Norvane\x5378\x8F7D";
constexpr wchar_t kQuestion[] = L"\x786E\x5B9A\x8981\x5378\x8F7D Norvane \x5417\xFF1F";
constexpr wchar_t kUninstalled[] = L"Norvane \x5DF2\x6210\x529F\x5378\x8F7D";
// MB_YESNO's buttons as Wine's Chinese resources label them: "是(&Y)" and
// "否(&N)", shown as 是(Y) and 否(N) with the letter underlined.
constexpr wchar_t kYes[] = L"\x662F(&Y)";
constexpr wchar_t kNo[] = L"\x5426(&N)";
// MB_OK's "确定".
constexpr wchar_t kOk[] = L"\x786E\x5B9A";
constexpr wchar_t kLeftOverStart[] = L"Norvane \x672A\x80FD\x5B8C\x5168\x5378\x8F7D\x3002";
// "无法读取 Norvane 的安装记录，未删除任何文件。"
constexpr wchar_t kRecordUnreadable[] =
    L"\x65E0\x6CD5\x8BFB\x53D6 Norvane \x7684\x5B89\x88C5\x8BB0\x5F55\xFF0C\x672A\x5220\x9664"
    L"\x4EFB\x4F55\x6587\x4EF6\x3002";
// "Norvane 的安装记录与此文件夹不符，未删除任何文件。"
constexpr wchar_t kRecordOfAnotherFolder[] =
    L"Norvane \x7684\x5B89\x88C5\x8BB0\x5F55\x4E0E\x6B64\x6587\x4EF6\x5939\x4E0D\x7B26\xFF0C"
    L"\x672A\x5220\x9664\x4EFB\x4F55\x6587\x4EF6\x3002";
// "安装失败，请检查安装路径后重试"
constexpr wchar_t kInstallationFailed[] =
    L"\x5B89\x88C5\x5931\x8D25\xFF0C\x8BF7\x68C0\x67E5\x5B89\x88C5\x8DEF\x5F84\x540E\x91CD\x8BD5";

std::string WorkingFolder() {
  char folder[MAX_PATH] = {};
  GetCurrentDirectoryA(MAX_PATH, folder);
  return folder;
}

std::wstring ShortcutPath() {
  return DesktopDirectory() + L"\\Norvane.lnk";
}

// The product version NorvaneSetup.exe's version resource states, read by
// the version library.
std::wstring SetupProductVersion() {
  const std::wstring path = SetupExecutablePath();
  DWORD ignored = 0;
  std::vector<BYTE> data(GetFileVersionInfoSizeW(path.c_str(), &ignored));
  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT length = 0;
  if (data.empty() ||
      !GetFileVersionInfoW(path.c_str(), 0, static_cast<DWORD>(data.size()), data.data()) ||
      !VerQueryValueW(data.data(), L"\\", reinterpret_cast<void**>(&fixed), &length))
    return {};
  return std::to_wstring(HIWORD(fixed->dwProductVersionMS)) + L"." +
         std::to_wstring(LOWORD(fixed->dwProductVersionMS)) + L"." +
         std::to_wstring(HIWORD(fixed->dwProductVersionLS)) + L"." +
         std::to_wstring(LOWORD(fixed->dwProductVersionLS));
}

// Norvane's lines of what Settings > Apps lists, as Wine's list of
// programs prints it: "uninstaller --list" writes "<key>|||<DisplayName>"
// for every entry with an uninstall string, in the console's code page.
std::map<std::wstring, std::wstring> ListedNorvaneEntries() {
  const ProcessOutput run = RunForOutput("uninstaller.exe --list");
  EXPECT_TRUE(run.started);
  EXPECT_EQ(run.exitCode, 0u);
  std::map<std::wstring, std::wstring> listed;
  std::size_t start = 0;
  for (std::size_t end; (end = run.output.find('\n', start)) != std::string::npos;
       start = end + 1) {
    const std::string line = run.output.substr(start, end - start);
    const std::size_t bars = line.find("|||");
    if (bars == std::string::npos || !line.starts_with("Norvane"))
      continue;
    const auto wide = [](const std::string& text) {
      std::wstring result(text.size(), L'\0');
      result.resize(MultiByteToWideChar(CP_OEMCP, 0, text.data(), static_cast<int>(text.size()),
                                        result.data(), static_cast<int>(result.size())));
      return result;
    };
    listed[wide(line.substr(0, bars))] = wide(line.substr(bars + 3));
  }
  return listed;
}

// The key of the entry an installation keeps while another is the latest.
std::wstring OwnEntryKey(const std::string& productFolder) {
  return L"Norvane." + ProductFolderKey(productFolder + "\\");
}

// The log written by a run, whole: a step's line is found in it with its
// line end.
std::string LogText(const std::string& path) {
  const ByteBlock bytes = ReadWholeFile(path);
  return std::string(bytes.begin(), bytes.end());
}

class UninstallRoad : public testing::Test {
 protected:
  void SetUp() override {
    scratch = std::make_unique<ScratchDirectory>("e2e-uninstall-case");
    ASSERT_TRUE(CreateDirectoryA(Temporary().c_str(), nullptr));
    ASSERT_FALSE(DesktopDirectory().empty());
    DeleteFileW(ShortcutPath().c_str());
    DeleteAppsEntry();
  }
  void TearDown() override {
    e2e::WaitForProcessesNamed(L"Uninstall.exe");
    DeleteFileW(ShortcutPath().c_str());
    DeleteAppsEntry();
    scratch.reset();
  }

  std::string Temporary() const {
    return otherTemporary.empty() ? *scratch / "temp" : otherTemporary;
  }
  // "诺文 软件": the installation directory, GBK with a space.
  std::string Directory() const { return *scratch / "\xC5\xB5\xCE\xC4 \xC8\xED\xBC\xFE"; }
  std::string Product() const { return Directory() + "\\Norvane"; }
  std::vector<EnvironmentSetting> Environment() const {
    return {{L"TEMP", Wide(Temporary())}, {L"TMP", Wide(Temporary())}};
  }

  // A command line run to its end, watched for visible windows.
  using Run = e2e::WatchedRun;
  Run RunCommand(const std::wstring& commandLine) {
    return e2e::RunWatched(commandLine, Wide(scratch->Path()), Environment());
  }

  void InstallSilently(DWORD expectedExit = 0) {
    const Run run = RunCommand(L"\"" + SetupExecutablePath() + L"\" /S /D=" + Wide(Directory()));
    ASSERT_TRUE(run.finished) << "the installer did not end";
    ASSERT_EQ(run.exitCode, expectedExit);
  }

  // The uninstaller and its finishing copy have ended: everything they
  // remove is gone by then.
  void WaitForUninstallers() { e2e::WaitForProcessesNamed(L"Uninstall.exe"); }

  // The copy folders the finishing copies left in the case's temporary
  // directory.
  std::vector<std::string> CopyFolders() const {
    std::vector<std::string> folders;
    for (const std::string& name : NamesIn(Temporary())) {
      if (name.rfind("NorvaneUninstall-", 0) == 0)
        folders.push_back(name);
    }
    return folders;
  }

  // What a complete removal leaves: the directory holding only what the
  // user put there, no shortcut, no entry, and, after the next run of the
  // installer, no copy of the uninstaller.
  void ExpectRemoved(const std::vector<std::string>& usersOwn) {
    WaitForUninstallers();
    EXPECT_EQ(NamesIn(Directory()),
              usersOwn.empty() ? std::vector<std::string>{} : std::vector<std::string>{"Norvane"})
        << "in the product folder: " << testing::PrintToString(NamesIn(Product()));
    if (!usersOwn.empty())
      EXPECT_EQ(NamesIn(Product()), usersOwn);
    EXPECT_EQ(GetFileAttributesW(ShortcutPath().c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_FALSE(AppsEntryExists());
    // Any run of the installer clears the copies, even one that installs
    // nothing (an empty /D=: /S alone would install).
    const Run next = RunCommand(L"\"" + SetupExecutablePath() + L"\" /S /D=");
    ASSERT_TRUE(next.finished);
    EXPECT_EQ(CopyFolders(), std::vector<std::string>{});
  }

  // The uninstaller at path, with /S.
  Run UninstallSilentlyFrom(const std::wstring& uninstaller) {
    return RunCommand(L"\"" + uninstaller + L"\" /S");
  }

  // The product is gone from where it stood: no folder there, no shortcut,
  // no entry, no copy of the uninstaller after the next run of the
  // installer (one that installs nothing, as in ExpectRemoved).
  void ExpectProductGoneFrom(const std::string& productFolder) {
    WaitForUninstallers();
    EXPECT_FALSE(PathExists(productFolder)) << productFolder;
    EXPECT_EQ(GetFileAttributesW(ShortcutPath().c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_FALSE(AppsEntryExists());
    const Run next = RunCommand(L"\"" + SetupExecutablePath() + L"\" /S /D=");
    ASSERT_TRUE(next.finished);
    EXPECT_EQ(CopyFolders(), std::vector<std::string>{});
  }

  // The entry's QuietUninstallString: nothing shown, exit 0, everything
  // gone.
  void UninstallQuietly() {
    const std::optional<std::wstring> command = AppsEntryText(L"QuietUninstallString");
    ASSERT_TRUE(command.has_value());
    const Run run = RunCommand(*command);
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 0u);
    EXPECT_FALSE(run.windowSeen);
    ExpectRemoved({});
  }

  void Screenshot(HWND window, const char* name) {
    const std::string folder = WorkingFolder() + "\\screenshots";
    CreateDirectoryA(folder.c_str(), nullptr);
    const std::string path = folder + "\\" + name + ".bmp";
    EXPECT_TRUE(e2e::SaveWindowImage(window, Wide(path))) << path;
  }

  // The entry's UninstallString started as the Apps list starts it, its
  // question checked (and saved as a picture when screenshot is given) and
  // answered 是; the box that follows.
  std::optional<MessageBoxView> UninstallWithYes(InstallerDriver& uninstaller,
                                                 const char* screenshot = nullptr) {
    const std::optional<std::wstring> command = AppsEntryText(L"UninstallString");
    if (!command ||
        !uninstaller.StartCommandLine(*command, {{}, Wide(scratch->Path()), Environment()}))
      return std::nullopt;
    const std::optional<MessageBoxView> question = uninstaller.WaitForMessageBox();
    ExpectBox(question, kQuestion, BoxIcon::kQuestion, {kYes, kNo});
    if (!question)
      return std::nullopt;
    if (screenshot != nullptr)
      Screenshot(question->handle, screenshot);
    if (!uninstaller.AnswerMessageBox(*question, kYes))
      return std::nullopt;
    return uninstaller.WaitForMessageBox();
  }

  static void ExpectBox(const std::optional<MessageBoxView>& box, const std::wstring& text,
                        BoxIcon icon, const std::vector<std::wstring>& buttons) {
    ASSERT_TRUE(box.has_value()) << "no message box";
    EXPECT_EQ(box->caption, kCaption);
    EXPECT_EQ(box->text, text);
    EXPECT_EQ(box->buttons, buttons);
    EXPECT_EQ(box->icon, icon) << e2e::BoxIconName(box->icon);
  }

  std::unique_ptr<ScratchDirectory> scratch;
  std::string otherTemporary;  // a temporary directory elsewhere, when a case sets one
};

// The values the Apps list shows, read back through the registry functions.
TEST_F(UninstallRoad, TheAppsEntryDescribesTheInstallation) {
  InstallSilently();
  const std::wstring product = Wide(Product());
  EXPECT_EQ(AppsEntryText(L"DisplayName"), L"Norvane");
  EXPECT_EQ(AppsEntryText(L"DisplayIcon"), product + L"\\Norvane.exe");
  EXPECT_EQ(AppsEntryText(L"InstallLocation"), product);
  EXPECT_EQ(AppsEntryText(L"UninstallString"), L"\"" + product + L"\\Uninstall.exe\"");
  EXPECT_EQ(AppsEntryText(L"QuietUninstallString"), L"\"" + product + L"\\Uninstall.exe\" /S");
  const std::wstring version = SetupProductVersion();
  EXPECT_FALSE(version.empty());
  EXPECT_EQ(AppsEntryText(L"DisplayVersion"), version);
  EXPECT_EQ(AppsEntryText(L"Publisher"), L"Norvane");
  EXPECT_EQ(AppsEntryNumber(L"NoModify"), 1u);
  EXPECT_EQ(AppsEntryNumber(L"NoRepair"), 1u);
  // Every file of the product folder but the record, in KiB rounded up.
  ULONGLONG bytes = 0;
  for (const auto& [path, entry] : SnapshotTree(Product())) {
    if (!entry.isDirectory && path != "Uninstall.dat")
      bytes += entry.content.size();
  }
  EXPECT_EQ(AppsEntryNumber(L"EstimatedSize"), static_cast<DWORD>((bytes + 1023) / 1024));

  // The record beside the uninstaller names every file of the product but
  // those two, and every folder down from the directory the installation
  // created.
  const std::optional<InstallationRecord> record = ReadRecordFile(Product() + "\\Uninstall.dat");
  ASSERT_TRUE(record.has_value());
  std::vector<std::string> recordedFiles;
  for (const RecordedFile& file : record->files)
    recordedFiles.push_back(file.path.substr(Product().size() + 1));
  std::vector<std::string> productFiles;
  std::vector<std::string> productFolders = {Directory(), Product()};
  for (const auto& [path, entry] : SnapshotTree(Product())) {
    if (entry.isDirectory)
      productFolders.push_back(Product() + "\\" + path);
    else if (path != "Uninstall.dat" && path != "Uninstall.exe")
      productFiles.push_back(path);
  }
  std::sort(recordedFiles.begin(), recordedFiles.end());
  EXPECT_EQ(recordedFiles, productFiles);
  std::vector<std::string> recordedFolders(record->folders.begin(), record->folders.end());
  std::sort(recordedFolders.begin(), recordedFolders.end());
  std::sort(productFolders.begin(), productFolders.end());
  EXPECT_EQ(recordedFolders, productFolders);
}

// The window road through to "安装完成", then the uninstaller as the Apps
// list starts it: asked, 是, removed, told. A file the user added stays with
// its folder.
TEST_F(UninstallRoad, TheUninstallStringRemovesEverythingButTheUsersFiles) {
  {
    InstallerDriver installer;
    ASSERT_TRUE(installer.Start({SetupExecutablePath(), Wide(scratch->Path()), Environment()}));
    ASSERT_TRUE(installer.TypePath(Wide(Directory())));
    ASSERT_TRUE(installer.PressInstallAndWait().finishedPage);
    ASSERT_TRUE(installer.Press(e2e::kFinishText));
    ASSERT_EQ(installer.WaitForExit(), 0u);
  }
  ASSERT_TRUE(ReadShortcutFile(ShortcutPath()).loaded);
  ASSERT_TRUE(WriteWholeFile(Product() + "\\notes.txt", "the user's own"));
  InstallerDriver uninstaller;
  const std::optional<MessageBoxView> finished =
      UninstallWithYes(uninstaller, "uninstall-question");
  ExpectBox(finished, kUninstalled, BoxIcon::kInformation, {kOk});
  ASSERT_TRUE(finished.has_value());
  Screenshot(finished->handle, "uninstall-finished");
  ASSERT_TRUE(uninstaller.DismissMessageBox(*finished));
  EXPECT_EQ(uninstaller.WaitForExit(), 0u);
  ExpectRemoved({"notes.txt"});
}

TEST_F(UninstallRoad, NoChangesNothing) {
  InstallSilently();
  ASSERT_TRUE(ReadShortcutFile(ShortcutPath()).loaded);
  const FileTreeSnapshot before = SnapshotTree(scratch->Path());
  InstallerDriver uninstaller;
  ASSERT_TRUE(uninstaller.StartCommandLine(*AppsEntryText(L"UninstallString"),
                                           {{}, Wide(scratch->Path()), Environment()}));
  const std::optional<MessageBoxView> question = uninstaller.WaitForMessageBox();
  ExpectBox(question, kQuestion, BoxIcon::kQuestion, {kYes, kNo});
  ASSERT_TRUE(question.has_value());
  ASSERT_TRUE(uninstaller.AnswerMessageBox(*question, kNo));
  EXPECT_EQ(uninstaller.WaitForExit(), static_cast<DWORD>(kUninstallCancelled));
  EXPECT_EQ(SnapshotTree(scratch->Path()), before);
  EXPECT_TRUE(ReadShortcutFile(ShortcutPath()).loaded);
  EXPECT_TRUE(AppsEntryExists());
}

// /S: nothing shown, exit 0, everything gone.
TEST_F(UninstallRoad, TheQuietUninstallStringShowsNothing) {
  InstallSilently();
  UninstallQuietly();
}

// The product folder renamed or moved as a whole, or the uninstaller started
// through another spelling of its folder (another drive letter mapped to
// it, its short name, the "\\?\" form): the installation is removed where
// it stands, with its shortcut and entry, and /S ends with 0. The parents
// the installation created at the old place stay when the folder moved away
// from them; another spelling of the same folder is no move.
TEST_F(UninstallRoad, AMovedOrRespelledFolderIsRemovedWhereItStands) {
  // "Norvane改名": renamed in place.
  const std::string renamed = Directory() + "\\Norvane\xB8\xC4\xC3\xFB";
  // "其他\Norvane": moved into a folder of the user's.
  const std::string others = *scratch / "\xC6\xE4\xCB\xFB";
  const std::string moved = others + "\\Norvane";
  struct Case {
    const char* name;
    // Moves or respells the installed folder; the product folder the
    // uninstaller is started from.
    std::function<std::string()> prepare;
    bool directoryStays;  // the destination the installation created
  };
  std::unique_ptr<ScopedUnixLink> drive;
  const Case cases[] = {
      {"renamed in place",
       [&] {
         EXPECT_TRUE(MoveFileA(Product().c_str(), renamed.c_str()));
         return renamed;
       },
       true},
      {"moved to another folder",
       [&] {
         EXPECT_TRUE(CreateDirectoryA(others.c_str(), nullptr));
         EXPECT_TRUE(MoveFileA(Product().c_str(), moved.c_str()));
         return moved;
       },
       true},
      {"another drive letter mapped to the same folder",
       [&] {
         drive = std::make_unique<ScopedUnixLink>(UnixPathOf(Wide(scratch->Path())),
                                                  DosDevicesFolder() + "/u:", L"U:\\");
         EXPECT_TRUE(drive->Made());
         return "U:\\" + Product().substr(scratch->Path().size() + 1);
       },
       false},
      {"its short name",
       [&] {
         char shortName[MAX_PATH] = {};
         EXPECT_NE(GetShortPathNameA(Product().c_str(), shortName, MAX_PATH), 0u);
         EXPECT_NE(std::string(shortName), Product());
         return std::string(shortName);
       },
       false},
      {"the long-path form", [&] { return "\\\\?\\" + Product(); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    InstallSilently();
    ASSERT_TRUE(ReadShortcutFile(ShortcutPath()).loaded);
    const std::string startedFrom = c.prepare();
    const Run run = UninstallSilentlyFrom(Wide(startedFrom + "\\Uninstall.exe"));
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 0u);
    EXPECT_FALSE(run.windowSeen);
    ExpectProductGoneFrom(startedFrom);
    EXPECT_FALSE(PathExists(Product()));
    if (c.directoryStays)
      EXPECT_EQ(NamesIn(Directory()), std::vector<std::string>{});
    else
      EXPECT_FALSE(PathExists(Directory()));
    drive.reset();
    RemoveTree(Directory());
    RemoveTree(others);
  }
}

// The same through the window: asked, 是, and the box says it is done.
TEST_F(UninstallRoad, ARenamedFolderIsRemovedAndTheBoxSaysSo) {
  InstallSilently();
  const std::string renamed = Directory() + "\\Norvane\xB8\xC4\xC3\xFB";
  ASSERT_TRUE(MoveFileA(Product().c_str(), renamed.c_str()));
  InstallerDriver uninstaller;
  ASSERT_TRUE(uninstaller.StartCommandLine(L"\"" + Wide(renamed) + L"\\Uninstall.exe\"",
                                           {{}, Wide(scratch->Path()), Environment()}));
  const std::optional<MessageBoxView> question = uninstaller.WaitForMessageBox();
  ExpectBox(question, kQuestion, BoxIcon::kQuestion, {kYes, kNo});
  ASSERT_TRUE(question.has_value());
  ASSERT_TRUE(uninstaller.AnswerMessageBox(*question, kYes));
  const std::optional<MessageBoxView> finished = uninstaller.WaitForMessageBox();
  ExpectBox(finished, kUninstalled, BoxIcon::kInformation, {kOk});
  ASSERT_TRUE(finished.has_value());
  ASSERT_TRUE(uninstaller.DismissMessageBox(*finished));
  EXPECT_EQ(uninstaller.WaitForExit(), 0u);
  ExpectProductGoneFrom(renamed);
}

// An uninstaller and record copied into another folder (the installation
// itself still standing where it was): the record is not that folder's.
// Nothing is removed anywhere; the box says so, /S says it with 1.
TEST_F(UninstallRoad, ARecordOfAnotherFolderRemovesNothing) {
  InstallSilently();
  const std::string copied = *scratch / "copied";
  ASSERT_TRUE(CreateDirectoryA(copied.c_str(), nullptr));
  for (const char* name : {"\\Uninstall.exe", "\\Uninstall.dat", "\\Norvane.exe"})
    ASSERT_TRUE(CopyFileA((Product() + name).c_str(), (copied + name).c_str(), TRUE)) << name;
  const FileTreeSnapshot before = SnapshotTree(scratch->Path(), "temp");
  const Run silent = UninstallSilentlyFrom(Wide(copied + "\\Uninstall.exe"));
  ASSERT_TRUE(silent.finished);
  EXPECT_EQ(silent.exitCode, static_cast<DWORD>(kUninstallFailed));
  EXPECT_FALSE(silent.windowSeen);
  WaitForUninstallers();
  EXPECT_EQ(SnapshotTree(scratch->Path(), "temp"), before);

  InstallerDriver uninstaller;
  ASSERT_TRUE(uninstaller.StartCommandLine(L"\"" + Wide(copied) + L"\\Uninstall.exe\"",
                                           {{}, Wide(scratch->Path()), Environment()}));
  const std::optional<MessageBoxView> question = uninstaller.WaitForMessageBox();
  ASSERT_TRUE(question.has_value());
  ASSERT_TRUE(uninstaller.AnswerMessageBox(*question, kYes));
  const std::optional<MessageBoxView> refused = uninstaller.WaitForMessageBox();
  ExpectBox(refused, kRecordOfAnotherFolder, BoxIcon::kError, {kOk});
  ASSERT_TRUE(refused.has_value());
  Screenshot(refused->handle, "uninstall-record-of-another-folder");
  ASSERT_TRUE(uninstaller.DismissMessageBox(*refused));
  EXPECT_EQ(uninstaller.WaitForExit(), static_cast<DWORD>(kUninstallFailed));
  WaitForUninstallers();
  EXPECT_EQ(SnapshotTree(scratch->Path(), "temp"), before);
  EXPECT_TRUE(ReadShortcutFile(ShortcutPath()).loaded);
  EXPECT_TRUE(AppsEntryExists());
}

// A deployment tool's upgrade: uninstall, then install into the same folder
// the moment the uninstaller has ended, while its finishing copy still
// waits to remove the uninstaller's image. The copy removes only what it was
// started for: the new installation's uninstaller, record and files all
// stay, and its own uninstallation leaves nothing.
TEST_F(UninstallRoad, AnInstallationRightAfterAnUninstallationKeepsItsFiles) {
  InstallSilently();
  for (int round = 0; round < 10; ++round) {
    SCOPED_TRACE(round);
    const std::optional<std::wstring> command = AppsEntryText(L"QuietUninstallString");
    ASSERT_TRUE(command.has_value());
    const Run uninstall = RunCommand(*command);
    ASSERT_TRUE(uninstall.finished);
    EXPECT_EQ(uninstall.exitCode, 0u);
    // The temporary directory lies on the product's volume: the uninstaller
    // moved its image there and removed the folders before it ended.
    EXPECT_FALSE(PathExists(Directory()));
    InstallSilently();
    WaitForUninstallers();
    ExpectProductIn(Directory());
    EXPECT_EQ(AppsEntryText(L"InstallLocation"), Wide(Product()));
    EXPECT_TRUE(ReadRecordFile(Product() + "\\Uninstall.dat").has_value());
  }
  UninstallQuietly();
}

// A temporary directory on another volume (the scratch drive): the
// uninstaller's image cannot be moved there, so the copy removes the
// product folder and the destination once the uninstaller has ended.
TEST_F(UninstallRoad, TheCopyRemovesTheFoldersWhenTheTemporaryDirectoryIsOnAnotherVolume) {
  InstallSilently();
  // Set after the installation, whose archive copy would not fit there.
  otherTemporary = std::string(NORVANE_E2E_FULL_DRIVE) + "\\uninstall-case-temp";
  RemoveTree(otherTemporary);
  ASSERT_TRUE(CreateDirectoryA(otherTemporary.c_str(), nullptr));
  UninstallQuietly();
  EXPECT_FALSE(PathExists(Directory()));
  EXPECT_TRUE(RemoveTree(otherTemporary));
}

// A link placed where the record names a folder (Norvane\文档, moved away by
// the user and replaced by a link to a folder of theirs that holds files of
// the same names): nothing where it points is touched. Wine follows every
// link, even one opened as itself, so the link cannot be removed as itself
// there: it is named as left and the exit code is 1; once it is gone, a
// second run removes the rest.
TEST_F(UninstallRoad, NothingIsRemovedThroughALinkInTheProductFolder) {
  InstallSilently();
  const std::string documents = Product() + "\\\xCE\xC4\xB5\xB5";  // "文档"
  const std::string users = *scratch / "users";
  ASSERT_TRUE(MoveFileA(documents.c_str(), users.c_str()));
  const FileTreeSnapshot before = SnapshotTree(users);
  ASSERT_FALSE(before.empty());
  {
    const ScopedUnixLink link(UnixPathOf(Wide(users)), UnixPathOf(Wide(documents)),
                              Wide(documents));
    ASSERT_TRUE(link.Made());
    const Run run = UninstallSilentlyFrom(Wide(Product() + "\\Uninstall.exe"));
    ASSERT_TRUE(run.finished);
    WaitForUninstallers();
    EXPECT_EQ(SnapshotTree(users), before);
    if (run.exitCode == static_cast<DWORD>(kUninstallLeftOver)) {
      EXPECT_TRUE(AppsEntryExists());
      const std::optional<InstallationRecord> left = ReadRecordFile(Product() + "\\Uninstall.dat");
      ASSERT_TRUE(left.has_value());
      EXPECT_NE(std::find(left->folders.begin(), left->folders.end(), documents),
                left->folders.end());
    } else {
      EXPECT_EQ(run.exitCode, 0u);
    }
  }
  EXPECT_EQ(SnapshotTree(users), before);
  if (PathExists(Product())) {
    const Run second = UninstallSilentlyFrom(Wide(Product() + "\\Uninstall.exe"));
    ASSERT_TRUE(second.finished);
    EXPECT_EQ(second.exitCode, 0u);
  }
  ExpectProductGoneFrom(Product());
  EXPECT_EQ(SnapshotTree(users), before);
}

// A second installation elsewhere takes over the shortcut and the entry:
// the first installation's own uninstaller removes the first one and leaves
// both alone, since they name the second.
TEST_F(UninstallRoad, TheShortcutAndEntryOfAnotherInstallationStay) {
  InstallSilently();
  const std::string other = *scratch / "other";
  const Run install = RunCommand(L"\"" + SetupExecutablePath() + L"\" /S /D=" + Wide(other));
  ASSERT_TRUE(install.finished);
  ASSERT_EQ(install.exitCode, 0u);
  const Run run = RunCommand(L"\"" + Wide(Product()) + L"\\Uninstall.exe\" /S");
  ASSERT_TRUE(run.finished);
  EXPECT_EQ(run.exitCode, 0u);
  WaitForUninstallers();
  EXPECT_FALSE(PathExists(Directory()));
  EXPECT_EQ(ReadShortcutFile(ShortcutPath()).targetPath, Wide(other + "\\Norvane\\Norvane.exe"));
  EXPECT_EQ(AppsEntryText(L"InstallLocation"), Wide(other + "\\Norvane"));
}

// D1 and D2 side by side, then D2's uninstaller: D1 stays listed in
// Settings > Apps, its entry promoted to the main one (the log says so),
// /S alone reinstalls into D1 rather than a third folder, also when a later
// installation's folder was deleted by hand, and the entry's uninstall
// string removes exactly D1.
TEST_F(UninstallRoad, EveryStandingInstallationIsListedWithAnUninstallStringOfItsOwn) {
  const std::string second = *scratch / "\xB6\xFE\xBA\xC5";  // "二号"
  InstallSilently();
  const Run install = RunCommand(L"\"" + SetupExecutablePath() + L"\" /S /D=" + Wide(second));
  ASSERT_TRUE(install.finished);
  ASSERT_EQ(install.exitCode, 0u);
  EXPECT_EQ(ListedNorvaneEntries(),
            (std::map<std::wstring, std::wstring>{
                {L"Norvane", L"Norvane"},
                {OwnEntryKey(Product()), L"Norvane (" + Wide(Product()) + L")"}}));
  EXPECT_EQ(AppsEntryTextOf(OwnEntryKey(Product()), L"QuietUninstallString"),
            L"\"" + Wide(Product()) + L"\\Uninstall.exe\" /S");

  const std::optional<std::wstring> quiet = AppsEntryText(L"QuietUninstallString");
  ASSERT_EQ(quiet, L"\"" + Wide(second) + L"\\Norvane\\Uninstall.exe\" /S");
  const std::string log = *scratch / "uninstall.log";
  const Run removal = RunCommand(*quiet + L" /LOG=\"" + Wide(log) + L"\"");
  ASSERT_TRUE(removal.finished);
  EXPECT_EQ(removal.exitCode, 0u);
  WaitForUninstallers();
  EXPECT_FALSE(PathExists(second));
  ExpectProductIn(Directory());
  EXPECT_NE(LogText(log).find("\r\nApps entry: removed; " + Utf8OfGbk(Product()) +
                              " promoted to the main entry\r\n"),
            std::string::npos)
      << LogText(log);
  EXPECT_EQ(ListedNorvaneEntries(),
            (std::map<std::wstring, std::wstring>{{L"Norvane", L"Norvane"}}));
  EXPECT_EQ(AppsEntryText(L"InstallLocation"), Wide(Product()));

  char localData[MAX_PATH] = {};
  ASSERT_TRUE(SHGetSpecialFolderPathA(nullptr, localData, CSIDL_LOCAL_APPDATA, FALSE));
  const std::string programs = std::string(localData) + "\\Programs\\Norvane";
  const bool programsInstalled = PathExists(programs);
  const Run again = RunCommand(L"\"" + SetupExecutablePath() + L"\" /S");
  ASSERT_TRUE(again.finished);
  EXPECT_EQ(again.exitCode, 0u);
  EXPECT_EQ(PathExists(programs), programsInstalled) << "a third copy under Programs";
  EXPECT_TRUE(e2e::WaitForLeftoverFinisher(Wide(Product())));
  ExpectProductIn(Directory());
  EXPECT_EQ(AppsEntryText(L"InstallLocation"), Wide(Product()));
  EXPECT_EQ(ListedNorvaneEntries(),
            (std::map<std::wstring, std::wstring>{{L"Norvane", L"Norvane"}}));

  // D2 again, then deleted by hand: /S alone passes over its entry to D1,
  // the latest that stands, and drops it.
  const Run reinstall = RunCommand(L"\"" + SetupExecutablePath() + L"\" /S /D=" + Wide(second));
  ASSERT_TRUE(reinstall.finished);
  ASSERT_EQ(reinstall.exitCode, 0u);
  ASSERT_TRUE(RemoveTree(second));
  const Run past = RunCommand(L"\"" + SetupExecutablePath() + L"\" /S");
  ASSERT_TRUE(past.finished);
  EXPECT_EQ(past.exitCode, 0u);
  EXPECT_EQ(PathExists(programs), programsInstalled) << "a third copy under Programs";
  EXPECT_FALSE(PathExists(second));
  EXPECT_TRUE(e2e::WaitForLeftoverFinisher(Wide(Product())));
  EXPECT_EQ(AppsEntryText(L"InstallLocation"), Wide(Product()));
  EXPECT_EQ(ListedNorvaneEntries(),
            (std::map<std::wstring, std::wstring>{{L"Norvane", L"Norvane"}}));

  UninstallQuietly();
  EXPECT_EQ(ListedNorvaneEntries(), (std::map<std::wstring, std::wstring>{}));
}

// An installation inside another's product folder: the outer one's
// uninstaller, started from the outer one's own entry, removes that entry
// only; the nested installation stays listed and its own uninstall string
// removes it.
TEST_F(UninstallRoad, ANestedInstallationStaysListedWhenTheOuterOneGoes) {
  InstallSilently();
  const std::string nested = Product() + "\\x";
  const Run install = RunCommand(L"\"" + SetupExecutablePath() + L"\" /S /D=" + Wide(nested));
  ASSERT_TRUE(install.finished);
  ASSERT_EQ(install.exitCode, 0u);
  ASSERT_EQ(AppsEntryText(L"InstallLocation"), Wide(nested + "\\Norvane"));
  const std::optional<std::wstring> outer =
      AppsEntryTextOf(OwnEntryKey(Product()), L"QuietUninstallString");
  ASSERT_EQ(outer, L"\"" + Wide(Product()) + L"\\Uninstall.exe\" /S");

  const std::string log = *scratch / "outer.log";
  const Run removal = RunCommand(*outer + L" /LOG=\"" + Wide(log) + L"\"");
  ASSERT_TRUE(removal.finished);
  EXPECT_EQ(removal.exitCode, 0u);
  WaitForUninstallers();
  EXPECT_NE(LogText(log).find("\r\nApps entry: removed; another installation's kept (" +
                              Utf8OfGbk(nested) + "\\Norvane)\r\n"),
            std::string::npos)
      << LogText(log);
  EXPECT_EQ(NamesIn(Product()), std::vector<std::string>{"x"});
  ExpectProductIn(nested);
  EXPECT_EQ(ListedNorvaneEntries(),
            (std::map<std::wstring, std::wstring>{{L"Norvane", L"Norvane"}}));
  EXPECT_EQ(AppsEntryText(L"InstallLocation"), Wide(nested + "\\Norvane"));

  const Run inner = RunCommand(*AppsEntryText(L"QuietUninstallString"));
  ASSERT_TRUE(inner.finished);
  EXPECT_EQ(inner.exitCode, 0u);
  WaitForUninstallers();
  EXPECT_FALSE(PathExists(nested));
  EXPECT_EQ(ListedNorvaneEntries(), (std::map<std::wstring, std::wstring>{}));
  EXPECT_EQ(AppsEntryKeyNames(), std::vector<std::wstring>{});
}

// A file held open by a program cannot go: the first run says so and ends
// with its code, keeping the entry and a record of what is left; once the file is
// free, a second run removes the rest.
TEST_F(UninstallRoad, AHeldFileIsLeftForASecondRun) {
  InstallSilently();
  const std::string held = Product() + "\\Norvane.exe";
  UniqueHandle file(CreateFileW(Wide(held).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                OPEN_EXISTING, 0, nullptr));
  ASSERT_TRUE(file.Valid());
  {
    InstallerDriver uninstaller;
    const std::optional<MessageBoxView> leftOver = UninstallWithYes(uninstaller);
    ASSERT_TRUE(leftOver.has_value());
    EXPECT_EQ(leftOver->caption, kCaption);
    EXPECT_EQ(leftOver->text.rfind(kLeftOverStart, 0), 0u)
        << testing::PrintToString(leftOver->text);
    EXPECT_NE(leftOver->text.find(Wide(held)), std::wstring::npos);
    EXPECT_EQ(leftOver->icon, BoxIcon::kWarning) << e2e::BoxIconName(leftOver->icon);
    Screenshot(leftOver->handle, "uninstall-files-left-over");
    ASSERT_TRUE(uninstaller.DismissMessageBox(*leftOver));
    EXPECT_EQ(uninstaller.WaitForExit(), static_cast<DWORD>(kUninstallLeftOver));
  }
  WaitForUninstallers();
  // The same under /S: the code, and no box.
  const Run quiet = RunCommand(*AppsEntryText(L"QuietUninstallString"));
  ASSERT_TRUE(quiet.finished);
  EXPECT_EQ(quiet.exitCode, static_cast<DWORD>(kUninstallLeftOver));
  EXPECT_FALSE(quiet.windowSeen);
  WaitForUninstallers();
  EXPECT_TRUE(AppsEntryExists());
  EXPECT_EQ(NamesIn(Product()),
            (std::vector<std::string>{"Norvane.exe", "Uninstall.dat", "Uninstall.exe"}));
  const std::optional<InstallationRecord> left = ReadRecordFile(Product() + "\\Uninstall.dat");
  ASSERT_TRUE(left.has_value());
  ASSERT_EQ(left->files.size(), 1u);
  EXPECT_EQ(left->files[0].path, held);
  EXPECT_EQ(GetFileAttributesW(ShortcutPath().c_str()), INVALID_FILE_ATTRIBUTES);

  file.Reset();
  UninstallQuietly();
}

// A record that is not one (cut, or altered into another form): nothing is
// removed on its strength; the box says so and the exit code is 1.
TEST_F(UninstallRoad, ADamagedRecordRemovesNothing) {
  InstallSilently();
  ASSERT_TRUE(WriteWholeFile(Product() + "\\Uninstall.dat", "NorvaneRecord 1\r\nF 12"));
  const FileTreeSnapshot before = SnapshotTree(scratch->Path());
  InstallerDriver uninstaller;
  const std::optional<MessageBoxView> refused = UninstallWithYes(uninstaller);
  ExpectBox(refused, kRecordUnreadable, BoxIcon::kError, {kOk});
  ASSERT_TRUE(refused.has_value());
  Screenshot(refused->handle, "uninstall-record-unreadable");
  ASSERT_TRUE(uninstaller.DismissMessageBox(*refused));
  EXPECT_EQ(uninstaller.WaitForExit(), static_cast<DWORD>(kUninstallFailed));
  EXPECT_EQ(SnapshotTree(scratch->Path()), before);
  EXPECT_TRUE(ReadShortcutFile(ShortcutPath()).loaded);
  EXPECT_TRUE(AppsEntryExists());
}

// A second installation into the same directory merges its record with the
// first one's: the uninstaller removes what either put there, here a file
// and a folder that only an earlier version of the product had.
TEST_F(UninstallRoad, AReinstallationRemovesTheUnionOfBothRecords) {
  ASSERT_TRUE(CreateDirectoryA(Directory().c_str(), nullptr));
  ASSERT_TRUE(CreateDirectoryA(Product().c_str(), nullptr));
  ASSERT_TRUE(CreateDirectoryA((Product() + "\\legacy").c_str(), nullptr));
  ASSERT_TRUE(WriteWholeFile(Product() + "\\legacy\\old.dll", "an earlier version's"));
  const InstallationRecord earlier = {{Directory(), Product(), Product() + "\\legacy"},
                                      {{Product() + "\\legacy\\old.dll", 20}}};
  ASSERT_TRUE(WriteRecordFile(Product() + "\\Uninstall.dat", earlier));
  InstallSilently();
  const std::optional<InstallationRecord> merged = ReadRecordFile(Product() + "\\Uninstall.dat");
  ASSERT_TRUE(merged.has_value());
  EXPECT_EQ(merged->files.front(), earlier.files.front());
  EXPECT_EQ(std::vector<AnsiText>(merged->folders.begin(), merged->folders.begin() + 3),
            earlier.folders);

  UninstallQuietly();
}

// The uninstaller cannot be written (a folder stands in its place): the
// installation fails and is undone, unattended (the code of a destination
// refusing the file) and through the
// window (the failure box), leaving the directory as it was, with no entry
// and no shortcut.
TEST_F(UninstallRoad, AFreshInstallationThatCannotWriteItsUninstallerIsUndone) {
  ASSERT_TRUE(CreateDirectoryA(Directory().c_str(), nullptr));
  ASSERT_TRUE(CreateDirectoryA(Product().c_str(), nullptr));
  ASSERT_TRUE(CreateDirectoryA((Product() + "\\Uninstall.exe").c_str(), nullptr));
  const FileTreeSnapshot before = SnapshotTree(Directory());
  InstallSilently(kSetupAccessDenied);
  EXPECT_EQ(SnapshotTree(Directory()), before);
  EXPECT_FALSE(AppsEntryExists());
  EXPECT_EQ(GetFileAttributesW(ShortcutPath().c_str()), INVALID_FILE_ATTRIBUTES);

  InstallerDriver installer;
  ASSERT_TRUE(installer.Start({SetupExecutablePath(), Wide(scratch->Path()), Environment()}));
  ASSERT_TRUE(installer.TypePath(Wide(Directory())));
  const e2e::InstallOutcome outcome = installer.PressInstallAndWait();
  ASSERT_TRUE(outcome.box.has_value());
  EXPECT_EQ(outcome.box->text, kInstallationFailed);
  EXPECT_EQ(SnapshotTree(Directory()), before);
  EXPECT_FALSE(AppsEntryExists());
  ASSERT_TRUE(installer.DismissMessageBox(*outcome.box));
  ASSERT_TRUE(installer.Close());
  EXPECT_EQ(installer.WaitForExit(), 0u);
}

// A reinstallation whose record cannot be replaced (the earlier one held
// open by another program): it fails after the new uninstaller was written,
// and the undo puts everything back, the earlier uninstaller and record
// among them, with the earlier entry.
// The uninstaller run right after a reinstallation, while its leftover
// finisher may still delete the old trees, leaves nothing either.
TEST_F(UninstallRoad, AnUninstallRightAfterAReinstallationLeavesNothing) {
  InstallSilently();
  InstallSilently();
  const Run run = RunCommand(L"\"" + Wide(Product()) + L"\\Uninstall.exe\" /S");
  ASSERT_TRUE(run.finished);
  EXPECT_EQ(run.exitCode, 0u);
  ExpectRemoved({});
}

TEST_F(UninstallRoad, AFailedReinstallationPutsTheEarlierInstallationBack) {
  InstallSilently();
  HKEY key = nullptr;
  ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, kAppsEntrySubkey, 0, KEY_SET_VALUE, &key),
            ERROR_SUCCESS);
  const wchar_t earlierVersion[] = L"0.9";
  RegSetValueExW(key, L"DisplayVersion", 0, REG_SZ, reinterpret_cast<const BYTE*>(earlierVersion),
                 sizeof(earlierVersion));
  RegCloseKey(key);
  // An earlier version's uninstaller, to tell it from the one a
  // reinstallation writes.
  ASSERT_TRUE(WriteWholeFile(Product() + "\\Uninstall.exe", "an earlier uninstaller"));
  const FileTreeSnapshot before = SnapshotTree(Directory());
  {
    const UniqueHandle held(CreateFileW(Wide(Product() + "\\Uninstall.dat").c_str(), GENERIC_READ,
                                        FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(held.Valid());
    InstallSilently(kSetupFileInUse);
  }
  EXPECT_EQ(SnapshotTree(Directory()), before);
  EXPECT_EQ(AppsEntryText(L"DisplayVersion"), earlierVersion);
  EXPECT_EQ(AppsEntryText(L"InstallLocation"), Wide(Product()));
}

}  // namespace
