// NorvaneSetup.exe /S over an earlier installation of this installer: the
// files already right are kept (not moved aside, not written: each stays
// the same file-system object), exactly the others are written; a failed
// upgrade leaves every file as it was; /REPAIR rewrites a file changed
// behind the installer's back that its size and time do not tell.
//
// A file written again is a new object (its original moved aside, a new
// file created), which its identity (win/FileIdentity.h, the inode under
// Wine) tells; its times do not, since every written file gets its entry's
// times, the time of creation among them.
#include <windows.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "installation/ExitCodes.h"
#include "tests/e2e/InstallerDriver.h"
#include "tests/e2e/ProductTree.h"
#include "tests/support/AppsEntryValues.h"
#include "tests/support/FileTree.h"
#include "tests/support/ShortcutFile.h"
#include "win/FileIdentity.h"
#include "win/UniqueHandle.h"

namespace {

using e2e::SetupExecutablePath;
using e2e::Wide;

constexpr char kMovedAsideMark[] = ".~replaced-";

// The installer whose product is version B of the build's.
std::wstring UpgradeSetupPath() {
  std::wstring path = L"Z:" + Wide(NORVANE_UPGRADE_SETUP_EXE);
  std::replace(path.begin(), path.end(), L'/', L'\\');
  return path;
}

std::wstring DesktopShortcut() {
  return DesktopDirectory() + L"\\Norvane.lnk";
}

// The tree without the uninstaller and the record, which every installation
// writes anew.
FileTreeSnapshot ProductPart(FileTreeSnapshot tree) {
  for (const std::string& file : kInstallationFiles)
    tree.erase(file);
  return tree;
}

// The identity of every product file below root, by relative path.
std::map<std::string, FileIdentity> Identities(const std::string& root) {
  std::map<std::string, FileIdentity> identities;
  for (const auto& [relative, entry] : ProductPart(SnapshotTree(root))) {
    if (entry.isDirectory)
      continue;
    const std::optional<FileIdentity> identity = IdentityOfPath(Wide(root + "\\" + relative));
    EXPECT_TRUE(identity.has_value()) << relative;
    if (identity)
      identities.emplace(relative, *identity);
  }
  return identities;
}

// The files whose identity is not what it was.
std::vector<std::string> Rewritten(const std::map<std::string, FileIdentity>& before,
                                   const std::map<std::string, FileIdentity>& after) {
  std::vector<std::string> rewritten;
  for (const auto& [relative, identity] : after) {
    const auto earlier = before.find(relative);
    if (earlier == before.end() || !(earlier->second == identity))
      rewritten.push_back(relative);
  }
  return rewritten;
}

std::vector<std::string> MovedAsideNames(const std::string& root) {
  std::vector<std::string> names;
  for (const auto& [relative, entry] : SnapshotTree(root)) {
    if (relative.find(kMovedAsideMark) != std::string::npos)
      names.push_back(relative);
  }
  return names;
}

// Other bytes of the same size in the file at path, its last-write time put
// back: what a user's tool that keeps times leaves.
void ChangeKeepingSizeAndTime(const std::string& path) {
  WIN32_FILE_ATTRIBUTE_DATA data{};
  ASSERT_TRUE(GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data));
  ByteBlock bytes = ReadWholeFile(path);
  ASSERT_FALSE(bytes.empty());
  for (std::size_t i = 0; i < bytes.size() && i < 16; ++i)
    bytes[i] = static_cast<std::uint8_t>(bytes[i] ^ 0x5A);
  ASSERT_TRUE(WriteWholeFile(path, std::string(bytes.begin(), bytes.end())));
  const UniqueHandle file(
      CreateFileA(path.c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr, OPEN_EXISTING, 0, nullptr));
  ASSERT_TRUE(file.Valid());
  ASSERT_TRUE(SetFileTime(file.Get(), nullptr, nullptr, &data.ftLastWriteTime));
}

class ReinstallationRoad : public testing::Test {
 protected:
  void SetUp() override {
    scratch = std::make_unique<ScratchDirectory>("e2e-reinstall-case");
    ASSERT_TRUE(CreateDirectoryA(Temporary().c_str(), nullptr));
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

  // "installer /S arguments /D=destination"; its exit code, once a leftover
  // finisher it started is done.
  DWORD Install(const std::string& destination,
                const std::wstring& installer = SetupExecutablePath(),
                const std::wstring& arguments = {}) {
    const std::wstring temp = Wide(Temporary());
    const e2e::WatchedRun run =
        e2e::RunWatched(L"\"" + installer + L"\" /S " + arguments + L"/D=" + Wide(destination),
                        Wide(scratch->Path()), {{L"TEMP", temp}, {L"TMP", temp}});
    EXPECT_TRUE(run.finished) << "the installer did not end";
    EXPECT_FALSE(run.windowSeen);
    EXPECT_TRUE(e2e::WaitForLeftoverFinisher(Wide(destination)));
    return run.exitCode;
  }

  // The first product file of the tree at destination, relative.
  static std::string SomeProductFile(const std::string& destination, std::size_t skip = 0) {
    for (const auto& [relative, entry] : ProductPart(SnapshotTree(destination))) {
      if (!entry.isDirectory && entry.content.size() >= 16 && skip-- == 0)
        return relative;
    }
    return {};
  }

  std::unique_ptr<ScratchDirectory> scratch;
};

// The same product again: nothing is moved aside and no file is written but
// the one the user changed (another size), which is written back; the tree
// is the first installation's.
TEST_F(ReinstallationRoad, TheSameProductAgainWritesOnlyWhatTheUserChanged) {
  const std::string destination = *scratch / "same";
  ASSERT_EQ(Install(destination), 0u);
  const FileTreeSnapshot first = ProductPart(SnapshotTree(destination));
  const std::map<std::string, FileIdentity> identities = Identities(destination);
  const std::string changed = SomeProductFile(destination);
  ASSERT_FALSE(changed.empty());
  ASSERT_TRUE(WriteWholeFile(destination + "\\" + changed, "the user's edit"));

  ASSERT_EQ(Install(destination), 0u);
  EXPECT_EQ(MovedAsideNames(destination), std::vector<std::string>{});
  EXPECT_EQ(Rewritten(identities, Identities(destination)), std::vector<std::string>{changed});
  EXPECT_EQ(ProductPart(SnapshotTree(destination)), first);
  ExpectProductIn(destination);
}

// Version B over A: exactly the files B changed are written, and the tree
// is the one a fresh installation of B makes.
TEST_F(ReinstallationRoad, AnUpgradeWritesExactlyTheChangedFiles) {
  const std::string fresh = *scratch / "fresh-b";
  ASSERT_EQ(Install(fresh, UpgradeSetupPath()), 0u);
  const FileTreeSnapshot freshB = ProductPart(SnapshotTree(fresh));
  ASSERT_TRUE(RemoveTree(fresh));

  const std::string destination = *scratch / "upgraded";
  ASSERT_EQ(Install(destination), 0u);
  const FileTreeSnapshot a = ProductPart(SnapshotTree(destination));
  std::vector<std::string> changed;
  for (const auto& [relative, entry] : freshB) {
    const auto inA = a.find(relative);
    if (!entry.isDirectory && (inA == a.end() || inA->second.content != entry.content))
      changed.push_back(relative);
  }
  ASSERT_GE(changed.size(), 2u) << "B changes too few files of A";
  const std::map<std::string, FileIdentity> identities = Identities(destination);

  ASSERT_EQ(Install(destination, UpgradeSetupPath()), 0u);
  EXPECT_EQ(Rewritten(identities, Identities(destination)), changed);
  EXPECT_EQ(ProductPart(SnapshotTree(destination)), freshB);
  EXPECT_EQ(MovedAsideNames(destination), std::vector<std::string>{});
}

// The upgrade fails at the last file of the archive (read-only, which no
// installation writes over), after it wrote the changed files before it:
// it is undone, and every file is as it was, the same object with the same
// bytes, attributes and times, the uninstaller and the record among them.
TEST_F(ReinstallationRoad, AFailedUpgradeLeavesEveryFileAsItWas) {
  const std::string destination = *scratch / "failed";
  ASSERT_EQ(Install(destination), 0u);
  std::string last;
  for (const ProductEntry& entry : Product()) {
    if (!entry.isDirectory)
      last = entry.path;
  }
  ASSERT_FALSE(last.empty());
  ASSERT_TRUE(SetFileAttributesA((destination + "\\" + last).c_str(), FILE_ATTRIBUTE_READONLY));
  const FileTreeSnapshot before = SnapshotTree(destination);
  const std::map<std::string, FileIdentity> identities = Identities(destination);

  EXPECT_EQ(Install(destination, UpgradeSetupPath()), static_cast<DWORD>(kSetupAccessDenied));
  EXPECT_EQ(SnapshotTree(destination), before);
  EXPECT_EQ(Rewritten(identities, Identities(destination)), std::vector<std::string>{});
  SetFileAttributesA((destination + "\\" + last).c_str(), FILE_ATTRIBUTE_NORMAL);
}

// Other bytes at the recorded size and time: a plain reinstallation takes
// the file as right and keeps it; /REPAIR compares the bytes, writes it
// again and gives it its entry's time back, and keeps every other file.
TEST_F(ReinstallationRoad, ARepairRewritesAFileChangedBehindTheInstallersBack) {
  const std::string destination = *scratch / "repaired";
  ASSERT_EQ(Install(destination), 0u);
  const FileTreeSnapshot first = ProductPart(SnapshotTree(destination));
  const std::string changed = SomeProductFile(destination, 1);
  ASSERT_FALSE(changed.empty());
  ChangeKeepingSizeAndTime(destination + "\\" + changed);
  const FileTreeSnapshot damaged = ProductPart(SnapshotTree(destination));
  ASSERT_NE(damaged.at(changed).content, first.at(changed).content);
  ASSERT_EQ(damaged.at(changed).lastWriteTime, first.at(changed).lastWriteTime);
  const std::map<std::string, FileIdentity> identities = Identities(destination);

  ASSERT_EQ(Install(destination), 0u);
  EXPECT_EQ(ProductPart(SnapshotTree(destination)), damaged);
  EXPECT_EQ(Rewritten(identities, Identities(destination)), std::vector<std::string>{});

  ASSERT_EQ(Install(destination, SetupExecutablePath(), L"/REPAIR "), 0u);
  EXPECT_EQ(ProductPart(SnapshotTree(destination)), first);
  EXPECT_EQ(Rewritten(identities, Identities(destination)), std::vector<std::string>{changed});
  ExpectProductIn(destination);
}

}  // namespace
