// An installation ended half-way, as the task manager ends it
// (TerminateProcess), at chosen points: NorvaneSetup.exe /S is held at a
// named point (NORVANE_PAUSE_AT, app/PausePoints.h), tells this test through
// a file and is ended there. The next installation into the same directory
// ends with 0 and the product's tree, no moved-aside copy left; the
// uninstaller then leaves nothing, neither the killed run's folders nor its
// journal, also when the next run spells the folder another way or the
// journal lost its lines after its header; a failed next installation puts
// back every original, wherever the killed run stopped. A damaged journal
// blocks nothing. And files that only look like moved-aside originals stay
// the user's, whether the installation is kept or undone.
//
// Each case has a scratch folder and a temporary directory of its own.
#include <windows.h>
#include <shlobj.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "installation/ExitCodes.h"
#include "installation/JournalFile.h"
#include "installation/JournalIdentity.h"
#include "installation/RecordFile.h"
#include "installation/RunLog.h"
#include "tests/e2e/InstallerDriver.h"
#include "tests/e2e/ProductTree.h"
#include "tests/support/AppsEntryValues.h"
#include "tests/support/FileTree.h"
#include "tests/support/ShortcutFile.h"
#include "tests/support/UnixLink.h"
#include "text/TextConversion.h"
#include "win/UniqueHandle.h"

namespace {

using e2e::SetupExecutablePath;
using e2e::Wide;

constexpr char kMovedAsideMark[] = ".~replaced-";
// A file the archive marks read-only, large enough to be caught inside.
constexpr char kLargeReadOnlyFile[] = "Norvane\\bin\\NorvaneCore.dll";
// An entry near the end: a folder in its place fails the walk there, after
// every file before it was moved aside.
constexpr char kLateFile[] = "Norvane\\\xC5\xE4\xD6\xC3\\\xC4\xAC\xC8\xCF\xC5\xE4\xD6\xC3.ini";

// UTF-8 of a GBK path, as the run's log writes it.
std::string Utf8Of(const std::string& gbk) {
  const std::wstring wide = Wide(gbk);
  const int length = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()),
                                         nullptr, 0, nullptr, nullptr);
  std::string utf8(static_cast<std::size_t>(length), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), utf8.data(), length,
                      nullptr, nullptr);
  return utf8;
}

std::wstring DesktopShortcut() {
  return DesktopDirectory() + L"\\Norvane.lnk";
}

// Where the installer keeps its journals: the user's local application data.
std::wstring JournalFolder() {
  wchar_t folder[MAX_PATH] = {};
  if (FAILED(SHGetFolderPathW(nullptr, CSIDL_LOCAL_APPDATA, nullptr, 0, folder)))
    return {};
  return JournalFolderIn(folder);
}

std::vector<std::string> MovedAsideNames(const std::string& root) {
  std::vector<std::string> names;
  for (const auto& [relative, entry] : SnapshotTree(root)) {
    if (relative.find(kMovedAsideMark) != std::string::npos)
      names.push_back(relative);
  }
  return names;
}

class KilledInstallation : public testing::Test {
 protected:
  void SetUp() override {
    scratch = std::make_unique<ScratchDirectory>("e2e-killed-case");
    ASSERT_TRUE(CreateDirectoryA(Temporary().c_str(), nullptr));
    ASSERT_FALSE(JournalFolder().empty());
    DeleteFileW(DesktopShortcut().c_str());
    DeleteAppsEntry();
  }
  void TearDown() override {
    e2e::WaitForProcessesNamed(L"Uninstall.exe");
    DeleteFileW(DesktopShortcut().c_str());
    DeleteAppsEntry();
    scratch.reset();
  }

  std::string Temporary() const { return *scratch / "temp"; }
  std::string Directory() const { return *scratch / "\xB0\xB2\xD7\xB0 dir"; }  // "安装 dir"
  std::string At(const std::string& relative) const { return Directory() + "\\" + relative; }
  // This case's own journal: other cases that end installers half-way may
  // leave theirs beside it.
  std::wstring JournalPath() const {
    return JournalPathFor(JournalFolder(), Directory() + "\\Norvane\\");
  }
  bool JournalExists() const {
    return GetFileAttributesW(JournalPath().c_str()) != INVALID_FILE_ATTRIBUTES;
  }
  // The journal's own bytes, and a journal of these bytes.
  std::string JournalBytes() const {
    const ByteBlock bytes = ReadWholeFile(JournalPath());
    return std::string(bytes.begin(), bytes.end());
  }
  bool WriteJournal(const std::string& bytes) const {
    AnsiText path;
    CreateDirectoryW(JournalFolder().c_str(), nullptr);
    return WideToGbkExact(JournalPath(), path) && WriteWholeFile(path, bytes);
  }
  std::string LogPath() const { return *scratch / "run.log"; }
  std::string Log() const {
    const ByteBlock bytes = ReadWholeFile(LogPath());
    return std::string(bytes.begin(), bytes.end());
  }

  std::vector<EnvironmentSetting> Environment(const std::string& point) const {
    std::vector<EnvironmentSetting> settings = {{L"TEMP", Wide(Temporary())},
                                                {L"TMP", Wide(Temporary())}};
    if (!point.empty()) {
      settings.push_back({L"NORVANE_PAUSE_AT", Wide(point)});
      settings.push_back({L"NORVANE_PAUSE_SIGNAL", Wide(Signal())});
    }
    return settings;
  }
  std::string Signal() const { return *scratch / "paused"; }

  // NorvaneSetup.exe /S into Directory(); its exit code, once the leftover
  // finisher of a kept reinstallation has deleted the trees it moved aside.
  // spelled: the directory as typed (Directory() when empty); logged: with
  // /LOG=LogPath().
  DWORD Install(const std::string& spelled = {}, bool logged = false) {
    const ChildRun child = RunChild(L"\"" + SetupExecutablePath() + L"\" /S" +
                                        (logged ? L" /LOG=" + Wide(LogPath()) : L"") + L" /D=" +
                                        Wide(spelled.empty() ? Directory() : spelled),
                                    Wide(scratch->Path()), {}, 60000, Environment({}));
    EXPECT_TRUE(child.finished) << "the installer did not end";
    if (child.exitCode == 0)
      EXPECT_TRUE(e2e::WaitForLeftoverFinisher(Wide(Directory())));
    return child.exitCode;
  }

  // The same, held at point and ended there; onHeld runs while it is held.
  // False when the installer never reached the point.
  bool InstallAndKillAt(const std::string& point, const std::function<void()>& onHeld = {}) {
    DeleteFileA(Signal().c_str());
    bool held = false;
    RunChild(
        L"\"" + SetupExecutablePath() + L"\" /S /D=" + Wide(Directory()), Wide(scratch->Path()),
        [&](DWORD processId) {
          const UniqueHandle process(
              OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, processId));
          if (!process)
            return;
          while (!PathExists(Signal()) && WaitForSingleObject(process.Get(), 5) == WAIT_TIMEOUT) {
          }
          held = PathExists(Signal());
          if (held && onHeld)
            onHeld();
          TerminateProcess(process.Get(), 99);
          WaitForSingleObject(process.Get(), 30000);
        },
        60000, Environment(point));
    return held;
  }

  // The uninstaller the Apps entry names, unattended, and its finishing copy.
  DWORD Uninstall(bool logged = false) {
    const ChildRun child = RunChild(L"\"" + Wide(At("Norvane\\Uninstall.exe")) + L"\" /S" +
                                        (logged ? L" /LOG=" + Wide(LogPath()) : L""),
                                    Wide(scratch->Path()), {}, 60000, Environment({}));
    EXPECT_TRUE(child.finished) << "the uninstaller did not end";
    e2e::WaitForProcessesNamed(L"Uninstall.exe");
    return child.exitCode;
  }

  // The next installation ends with 0 and the product's tree, no
  // moved-aside copy and no journal left; the uninstaller then leaves
  // nothing.
  void ExpectTheNextInstallationAndTheUninstallerToLeaveNothing() {
    ASSERT_EQ(Install(), 0u);
    ExpectProductIn(Directory());
    EXPECT_EQ(MovedAsideNames(Directory()), std::vector<std::string>{});
    EXPECT_FALSE(JournalExists()) << "the journal stayed";
    EXPECT_EQ(Uninstall(), 0u);
    EXPECT_FALSE(PathExists(Directory())) << SnapshotTree(Directory()).size() << " entries left";
    ASSERT_TRUE(RemoveTree(Directory()));
  }

  std::unique_ptr<ScratchDirectory> scratch;
};

// Ended inside a read-only-marked file, between entries, between the
// uninstaller and the record, and inside the undo of a failed
// reinstallation: the next installation ends with 0 and the product, and
// the uninstaller leaves nothing.
TEST_F(KilledInstallation, TheNextInstallationCompletesAndTheUninstallerLeavesNothing) {
  struct Case {
    const char* name;
    std::string point;
    bool overEarlierInstallation;
    bool failing;  // a folder where kLateFile goes: the killed run is undoing
    bool keeping;  // the earlier record tells files already right: they are kept
  };
  const Case cases[] = {
      {"inside a large read-only file", ChunkPointHalfWayThrough(kLargeReadOnlyFile), false, false,
       false},
      {"between entries, over an earlier installation", "entry-30", true, false, false},
      {"between entries, keeping the earlier installation's files", "entry-30", true, false, true},
      {"during the registration", "registration", false, false, false},
      {"during the undo of a failed reinstallation", "undo-5", true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_FALSE(c.point.empty());
    if (c.overEarlierInstallation) {
      ASSERT_EQ(Install(), 0u);
      if (!c.keeping)
        ASSERT_TRUE(RecordAsTheInstallerBeforeWroteIt(Directory()));
    }
    if (c.failing) {
      ASSERT_TRUE(DeleteFileA(At(kLateFile).c_str()));
      ASSERT_TRUE(CreateDirectoryA(At(kLateFile).c_str(), nullptr));
    }
    const bool held = InstallAndKillAt(c.point, [&] {
      if (c.point.rfind("chunk-", 0) != 0)
        return;
      // A part of the file, writable: nothing keeps a later run from it.
      // (The installer holds it without sharing: only its entry is read.)
      WIN32_FIND_DATAA part;
      const HANDLE search = FindFirstFileA(At(kLargeReadOnlyFile).c_str(), &part);
      ASSERT_NE(search, INVALID_HANDLE_VALUE);
      FindClose(search);
      EXPECT_GT(part.nFileSizeLow, 0u);
      EXPECT_LT(part.nFileSizeLow, 2457600u);
      EXPECT_EQ(part.dwFileAttributes & FILE_ATTRIBUTE_READONLY, 0u);
    });
    ASSERT_TRUE(held) << "never held at " << c.point;
    EXPECT_TRUE(JournalExists()) << "no journal after the killed run";
    if (c.failing) {
      ASSERT_TRUE(RemoveDirectoryA(At(kLateFile).c_str()));
    }

    ExpectTheNextInstallationAndTheUninstallerToLeaveNothing();
  }
}

// A reinstallation killed where one of its originals is half-way moved
// aside (its journal line written and the file not yet renamed; renamed and
// its new file not yet made), or after a few originals were moved aside
// with every journal line after its header lost (as a machine switched off
// loses them): a failed next installation puts the earlier installation
// back byte for byte, a kept one leaves no moved-aside copy, and the
// uninstaller then leaves nothing.
TEST_F(KilledInstallation, EveryOriginalComesBackWhereverTheKilledRunStopped) {
  const struct {
    const char* name;
    const char* point;
    bool cutAfterHeader;
  } cases[] = {
      {"between a move's journal line and its rename", "moving-1", false},
      {"between the rename and the new file", "moved-1", false},
      {"after four files, the journal cut after its header", "entry-4", true},
      {"after thirty entries, the journal cut after its header", "entry-30", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(Install(), 0u);
    const FileTreeSnapshot before = SnapshotTree(Directory());
    ASSERT_TRUE(InstallAndKillAt(c.point)) << "never held at " << c.point;
    if (c.cutAfterHeader) {
      // Form 3: the header, the P line and the T line.
      const std::string bytes = JournalBytes();
      std::size_t end = 0;
      for (int line = 0; line < 3 && end != std::string::npos; ++line)
        end = bytes.find("\r\n", end == 0 ? 0 : end + 2);
      ASSERT_NE(end, std::string::npos);
      ASSERT_TRUE(WriteJournal(bytes.substr(0, end + 2)));
    }
    // Thirty entries in, the killed run's new files whose lines were lost
    // are nothing the next run can prove its own: only a kept run settles
    // them.
    if (std::string(c.point) != "entry-30") {
      ASSERT_TRUE(DeleteFileA(At(kLateFile).c_str()));
      ASSERT_TRUE(CreateDirectoryA(At(kLateFile).c_str(), nullptr));
      FileTreeSnapshot failing = before;
      failing.erase(kLateFile);
      failing.emplace(kLateFile, SnapshotTree(Directory()).at(kLateFile));
      EXPECT_EQ(Install(), static_cast<DWORD>(kSetupAccessDenied));
      EXPECT_EQ(SnapshotTree(Directory()), failing);
      EXPECT_FALSE(JournalExists()) << "the journal stayed";
      ASSERT_TRUE(RemoveDirectoryA(At(kLateFile).c_str()));
    }
    ExpectTheNextInstallationAndTheUninstallerToLeaveNothing();
  }
}

// A journal of no bytes, or of garbage, where the folder's journal goes:
// the installation goes on and ends with 0, its log names where the journal
// was set aside (its bytes kept there, the user's to delete); the
// uninstaller deletes such a journal and says so.
TEST_F(KilledInstallation, ADamagedJournalBlocksNothing) {
  for (const std::string& damaged : {std::string(), std::string("\x8F\x02\xFF garbage\r\n")}) {
    SCOPED_TRACE(damaged.empty() ? "empty" : "garbage");
    ASSERT_TRUE(WriteJournal(damaged));
    ASSERT_EQ(Install({}, true), 0u);
    ExpectProductIn(Directory());
    const std::string log = Log();
    const std::size_t named = log.find(": could not be read, set aside as ");
    ASSERT_NE(named, std::string::npos) << log;
    const std::size_t start = named + std::string(": could not be read, set aside as ").size();
    const std::string aside = log.substr(start, log.find(';', start) - start);
    EXPECT_EQ(aside.substr(0, Utf8OfWide(JournalPath()).size() + 9),
              Utf8OfWide(JournalPath()) + ".damaged-");
    std::wstring wideAside;
    ASSERT_TRUE(GbkToWideExact(aside, wideAside));  // ASCII, the user's local folder
    const ByteBlock kept = ReadWholeFile(wideAside);
    EXPECT_EQ(std::string(kept.begin(), kept.end()), damaged);
    EXPECT_TRUE(DeleteFileW(wideAside.c_str()));
    EXPECT_EQ(log.find("unpacking: failed"), std::string::npos) << log;
    EXPECT_FALSE(JournalExists());

    ASSERT_TRUE(WriteJournal(damaged));
    EXPECT_EQ(Uninstall(true), 0u);
    EXPECT_NE(Log().find(": could not be read, deleted"), std::string::npos) << Log();
    EXPECT_FALSE(JournalExists());
    EXPECT_FALSE(PathExists(Directory()));
  }
}

// A reinstallation killed half-way and never run again: the uninstaller
// of the earlier installation removes what the journal says the killed run
// made and moved aside as well, and the journal.
TEST_F(KilledInstallation, TheUninstallerRemovesWhatAKilledReinstallationLeft) {
  ASSERT_EQ(Install(), 0u);
  ASSERT_TRUE(RecordAsTheInstallerBeforeWroteIt(Directory()));
  ASSERT_TRUE(InstallAndKillAt("entry-30"));
  EXPECT_NE(MovedAsideNames(Directory()), std::vector<std::string>{});
  EXPECT_EQ(Uninstall(), 0u);
  EXPECT_FALSE(PathExists(Directory())) << SnapshotTree(Directory()).size() << " entries left";
  EXPECT_FALSE(JournalExists()) << "the journal stayed";
  ASSERT_TRUE(RemoveTree(Directory()));
}

// The user's own files that bear the moved-aside mark or the old fixed
// suffix: a kept reinstallation and a failed one leave them byte for byte,
// and the uninstaller too.
TEST_F(KilledInstallation, LookAlikesOfMovedAsideNamesStayTheUsers) {
  ASSERT_EQ(Install(), 0u);
  const std::vector<std::string> lookAlikes = {
      std::string(kLargeReadOnlyFile) + ".~replaced",
      std::string(kLargeReadOnlyFile) + ".~replaced-00000001",
      "Norvane\\Norvane.exe.~replaced",
  };
  for (const std::string& name : lookAlikes)
    ASSERT_TRUE(WriteWholeFile(At(name), "the user's own " + name));
  const auto expectLookAlikes = [&] {
    for (const std::string& name : lookAlikes) {
      const ByteBlock bytes = ReadWholeFile(At(name));
      EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "the user's own " + name) << name;
    }
  };

  ASSERT_EQ(Install(), 0u);
  expectLookAlikes();
  EXPECT_EQ(MovedAsideNames(Directory()), std::vector<std::string>{lookAlikes[1]});

  ASSERT_TRUE(DeleteFileA(At(kLateFile).c_str()));
  ASSERT_TRUE(CreateDirectoryA(At(kLateFile).c_str(), nullptr));
  const FileTreeSnapshot before = SnapshotTree(Directory());
  // A folder where a file goes: the walk is refused access there.
  EXPECT_EQ(Install(), static_cast<DWORD>(kSetupAccessDenied));
  EXPECT_EQ(SnapshotTree(Directory()), before);
  ASSERT_TRUE(RemoveDirectoryA(At(kLateFile).c_str()));

  EXPECT_EQ(Uninstall(), 0u);
  expectLookAlikes();
  std::vector<std::string> left;
  for (const auto& [relative, entry] : SnapshotTree(Directory()))
    left.push_back(relative);
  std::vector<std::string> expected = {"Norvane", "Norvane\\bin"};
  expected.insert(expected.end(), lookAlikes.begin(), lookAlikes.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(left, expected);
  ASSERT_TRUE(RemoveTree(Directory()));
}

// A link where the installation would move aside or delete, on the real
// programs: a product file that is a Unix link to a user's file outside
// (Wine shows it as a plain file), and an X line of the record naming such
// a link. The reinstallation fails with access denied (5) and its undo, its
// log names the link, and the user's file stays byte for byte, also through
// the uninstaller, which leaves the link.
TEST_F(KilledInstallation, ALinkToAUsersFileIsNeverMovedOrDeleted) {
  const std::string outside = *scratch / "outside";
  ASSERT_TRUE(CreateDirectoryA(outside.c_str(), nullptr));
  const std::string users = outside + "\\\xD3\xC3\xBB\xA7.txt";  // "用户.txt"
  const std::string bytes = "the user's own bytes \x01\x02\xFF";
  ASSERT_TRUE(WriteWholeFile(users, bytes));
  const auto expectUsersFile = [&] {
    const ByteBlock now = ReadWholeFile(users);
    EXPECT_EQ(std::string(now.begin(), now.end()), bytes);
    EXPECT_EQ(NamesIn(outside), std::vector<std::string>{"\xD3\xC3\xBB\xA7.txt"});
  };
  const std::string log = *scratch / "setup.log";
  const auto installWithLog = [&] {
    const ChildRun child = RunChild(
        L"\"" + SetupExecutablePath() + L"\" /S /LOG=" + Wide(log) + L" /D=" + Wide(Directory()),
        Wide(scratch->Path()), {}, 60000, Environment({}));
    EXPECT_TRUE(child.finished);
    const ByteBlock text = ReadWholeFile(log);
    return std::make_pair(child.exitCode, std::string(text.begin(), text.end()));
  };
  struct Case {
    const char* name;
    std::string linkAt;  // relative to the directory
    bool recordedLeftover;
  };
  const Case cases[] = {
      {"a product file", "Norvane\\\xD7\xD4\xCA\xF6\xCE\xC4\xBC\xFE.txt", false},  // 自述文件.txt
      {"a recorded leftover", "Norvane\\Norvane.exe.~replaced-0badf00d", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(Install(), 0u);
    const std::string link = At(c.linkAt);
    if (c.recordedLeftover) {
      std::optional<InstallationRecord> record = ReadRecordFile(At("Norvane\\Uninstall.dat"));
      ASSERT_TRUE(record);
      record->leftovers.push_back(link);
      ASSERT_TRUE(WriteRecordFile(At("Norvane\\Uninstall.dat"), *record));
    } else {
      ASSERT_TRUE(DeleteFileA(link.c_str()));
    }
    {
      const ScopedUnixLink made(UnixPathOf(Wide(users)), UnixPathOf(Wide(link)), Wide(link));
      ASSERT_TRUE(made.Made());
      const auto [exitCode, text] = installWithLog();
      EXPECT_EQ(exitCode, static_cast<DWORD>(kSetupAccessDenied));
      EXPECT_NE(text.find("link: " + Utf8Of(link) + ": a link"), std::string::npos) << text;
      expectUsersFile();
      EXPECT_EQ(MovedAsideNames(Directory()), c.recordedLeftover
                                                  ? std::vector<std::string>{c.linkAt}
                                                  : std::vector<std::string>{});
      EXPECT_EQ(Uninstall(), static_cast<DWORD>(kUninstallLeftOver));
      expectUsersFile();
    }
    expectUsersFile();
    ASSERT_TRUE(RemoveTree(Directory()));
  }
}

// A user's file written while a reinstallation swaps the folders of 资源,
// which a file of the user's keeps from being moved whole itself: written
// into 资源\皮肤 after 资源 was looked at and before 皮肤 is met (held after
// 资源\声音), or into 皮肤's moved-aside tree right after it was moved (held
// there). The run ends with 0, and once the leftover finisher is done the
// file stands at its own path byte for byte; the uninstaller leaves it.
TEST_F(KilledInstallation, AFileWrittenDuringTheFolderSwapStaysTheUsers) {
  const std::string resources = "Norvane\\\xD7\xCA\xD4\xB4";   // 资源
  const std::string skins = resources + "\\\xC6\xA4\xB7\xF4";  // 资源\皮肤
  const std::string lastSound = resources + "\\\xC9\xF9\xD2\xF4\\\xCC\xE1\xCA\xBE\xD2\xF4.wav";
  const std::string mine = resources + "\\\xCE\xD2\xB5\xC4\\a.txt";        // 资源\我的\a.txt
  const std::string skinFile = skins + "\\\xC4\xAC\xC8\xCF\\my-skin.txt";  // 皮肤\默认\...
  std::size_t soundIndex = 0;
  while (soundIndex < Product().size() && Product()[soundIndex].path != lastSound)
    ++soundIndex;
  ASSERT_LT(soundIndex, Product().size());
  struct Case {
    const char* name;
    std::string point;
    bool intoTheMovedTree;
  };
  const Case cases[] = {
      {"after its parent was looked at", "entry-" + std::to_string(soundIndex), false},
      // bin, 文档, then 资源's 图标, 声音, 字体 and 皮肤.
      {"into its moved-aside tree", "aside-6", true},
  };
  const std::string skinBytes = "the user's skin \x01\xFE";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(Install(), 0u);
    ASSERT_TRUE(RecordAsTheInstallerBeforeWroteIt(Directory()));
    ASSERT_TRUE(CreateDirectoryA(At(resources + "\\\xCE\xD2\xB5\xC4").c_str(), nullptr));
    ASSERT_TRUE(WriteWholeFile(At(mine), "the user's a.txt"));
    DeleteFileA(Signal().c_str());
    bool held = false;
    const std::string log = *scratch / "setup.log";
    const ChildRun child = RunChild(
        L"\"" + SetupExecutablePath() + L"\" /S /LOG=" + Wide(log) + L" /D=" + Wide(Directory()),
        Wide(scratch->Path()),
        [&](DWORD processId) {
          const UniqueHandle process(OpenProcess(SYNCHRONIZE, FALSE, processId));
          if (!process)
            return;
          while (!PathExists(Signal()) && WaitForSingleObject(process.Get(), 5) == WAIT_TIMEOUT) {
          }
          held = PathExists(Signal());
          if (held) {
            std::string into = At(skinFile);
            if (c.intoTheMovedTree) {
              const std::vector<std::string> names = MovedAsideNames(Directory());
              const auto tree = std::find_if(names.begin(), names.end(), [&](const std::string& n) {
                return n.rfind(skins + kMovedAsideMark, 0) == 0 &&
                       n.find('\\', skins.size()) == std::string::npos;
              });
              EXPECT_NE(tree, names.end()) << testing::PrintToString(names);
              if (tree != names.end())
                into = At(*tree + skinFile.substr(skins.size()));
            }
            EXPECT_TRUE(WriteWholeFile(into, skinBytes)) << into;
          }
          // The run goes on once its signal file is gone.
          EXPECT_TRUE(DeleteFileA(Signal().c_str()));
        },
        60000, Environment(c.point));
    ASSERT_TRUE(held) << "never held at " << c.point;
    EXPECT_TRUE(child.finished);
    EXPECT_EQ(child.exitCode, 0u);
    EXPECT_TRUE(e2e::WaitForLeftoverFinisher(Wide(Directory())));
    const auto expectUsersFiles = [&] {
      const ByteBlock skin = ReadWholeFile(At(skinFile));
      EXPECT_EQ(std::string(skin.begin(), skin.end()), skinBytes);
      const ByteBlock a = ReadWholeFile(At(mine));
      EXPECT_EQ(std::string(a.begin(), a.end()), "the user's a.txt");
    };
    expectUsersFiles();
    // Given back by the leftover finisher, in the log it writes beside the
    // installer's.
    const ByteBlock finisherLog = ReadWholeFile(log + ".leftovers.log");
    const std::string finished(finisherLog.begin(), finisherLog.end());
    EXPECT_EQ(finished.find("given back: " + Utf8Of(At(skinFile))) != std::string::npos,
              c.intoTheMovedTree)
        << finished;
    EXPECT_NE(finished.find("exit code: 0"), std::string::npos) << finished;
    EXPECT_EQ(MovedAsideNames(Directory()), std::vector<std::string>{});
    EXPECT_EQ(Uninstall(), 0u);
    expectUsersFiles();
    ASSERT_TRUE(RemoveTree(Directory()));
  }
}

// A reinstallation killed half-way, then installed again through another
// spelling of the same folder (its short 8.3 name, another letter case,
// another drive letter mapped to the folder above it while both run): the
// next run finds the killed run's journal and leaves no moved-aside copy,
// and the uninstaller leaves nothing of the installation. Last in this
// program: Wine's file functions keep a drive letter once seen among the
// drives of this process, so that the final paths it gives later (the
// journal names the other cases compute) would name that drive.
TEST_F(KilledInstallation, AKilledRunIsTakenOverThroughAnotherSpelling) {
  std::unique_ptr<ScopedUnixLink> drive;
  const struct {
    const char* name;
    std::function<std::string()> spelling;
  } cases[] = {
      {"its short name",
       [&] {
         char shortName[MAX_PATH] = {};
         EXPECT_NE(GetShortPathNameA(Directory().c_str(), shortName, MAX_PATH), 0u);
         EXPECT_NE(std::string(shortName), Directory());
         return std::string(shortName);
       }},
      {"another letter case",
       [&] {
         std::string upper = Directory();
         for (char& c : upper)
           c = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
         return upper;
       }},
      {"another drive letter",
       [&] {
         drive = std::make_unique<ScopedUnixLink>(UnixPathOf(Wide(scratch->Path())),
                                                  DosDevicesFolder() + "/k:", L"K:\\");
         EXPECT_TRUE(drive->Made());
         return "K:\\" + Directory().substr(scratch->Path().size() + 1);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(Install(), 0u);
    ASSERT_TRUE(RecordAsTheInstallerBeforeWroteIt(Directory()));
    const std::string spelling = c.spelling();
    ASSERT_TRUE(InstallAndKillAt("entry-30"));
    ASSERT_NE(MovedAsideNames(Directory()), std::vector<std::string>{});
    ASSERT_EQ(Install(spelling), 0u);
    ExpectProductIn(Directory());
    EXPECT_EQ(MovedAsideNames(Directory()), std::vector<std::string>{});
    EXPECT_FALSE(JournalExists()) << "the journal stayed";
    EXPECT_EQ(Uninstall(), 0u);
    drive.reset();
    // The record written through the other spelling reads the earlier one
    // as written for another place, whose parents it leaves (MergeRecords):
    // the destination folder stays, empty.
    EXPECT_EQ(SnapshotTree(Directory()), FileTreeSnapshot{});
    ASSERT_TRUE(RemoveTree(Directory()));
  }
}

}  // namespace
