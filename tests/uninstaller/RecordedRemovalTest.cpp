// Removing what a record lists, on real files: recorded files whatever they
// hold now, the user's own files kept with their folders, a held file left
// and reported, nothing outside the record's installation, and nothing
// reached through a link.
#include "uninstaller/RecordedRemoval.h"

#include <windows.h>

#include <algorithm>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "installation/ExitCodes.h"
#include "installation/ProductFiles.h"
#include "installation/RecordFile.h"
#include "installation/RecordPlace.h"
#include "tests/support/FileTree.h"
#include "tests/support/UnixLink.h"
#include "uninstaller/LeftoverFinishing.h"

namespace {

std::wstring Wide(const std::string& gbk) {
  const int length =
      MultiByteToWideChar(936, 0, gbk.data(), static_cast<int>(gbk.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(936, 0, gbk.data(), static_cast<int>(gbk.size()), wide.data(), length);
  return wide;
}

class RecordedRemovalTest : public testing::Test {
 protected:
  void SetUp() override {
    // <scratch>\诺文\Norvane\{Norvane.exe, bin\a.dll, bin\deep\b.dat,
    // Uninstall.exe, Uninstall.dat}, as an installation into <scratch>\诺文
    // that created 诺文 itself leaves it.
    directory = scratch / "\xC5\xB5\xCE\xC4";
    product = directory + "\\Norvane";
    for (const std::string& folder :
         {directory, product, product + "\\bin", product + "\\bin\\deep"})
      ASSERT_TRUE(CreateDirectoryA(folder.c_str(), nullptr)) << folder;
    for (const std::string& file :
         {product + "\\Norvane.exe", product + "\\bin\\a.dll", product + "\\bin\\deep\\b.dat"}) {
      ASSERT_TRUE(WriteWholeFile(file, "product"));
      record.files.push_back({file, 7});
    }
    record.folders = {directory, product, product + "\\bin", product + "\\bin\\deep"};
    ASSERT_TRUE(WriteWholeFile(product + "\\Uninstall.exe", "uninstaller"));
    ASSERT_TRUE(WriteWholeFile(product + "\\Uninstall.dat", "record"));
  }

  AnsiText ProductFolder() const { return product + "\\"; }
  RemovalOutcome Remove(const InstallationRecord& which,
                        RecordPlace place = RecordPlace::kHere) const {
    return RemoveRecordedFiles(PlanRemoval(which, ProductFolder(), place), ProductFolder());
  }

  ScratchDirectory scratch{"recorded-removal-case"};
  std::string directory;
  std::string product;
  InstallationRecord record;
};

TEST_F(RecordedRemovalTest, RemovesTheRecordedFilesAndTheFoldersThatEmpty) {
  // Changed since the installation, and read-only: still the product's.
  ASSERT_TRUE(WriteWholeFile(product + "\\bin\\a.dll", "changed by the user"));
  ASSERT_TRUE(SetFileAttributesA((product + "\\bin\\a.dll").c_str(), FILE_ATTRIBUTE_READONLY));
  // Recorded, but already gone.
  record.files.push_back({product + "\\bin\\never.dll", 1});
  // An original an installation could not delete (a program ran from it),
  // which the record names, goes; a file of the user's that only looks
  // like one stays.
  const std::string leftover = product + "\\Norvane.exe.~replaced-0badf00d";
  ASSERT_TRUE(WriteWholeFile(leftover, "an earlier version"));
  record.leftovers.push_back(leftover);
  ASSERT_TRUE(WriteWholeFile(product + "\\Norvane.exe.~replaced", "the user's"));
  record.folders.push_back(product + "\\gone");
  const RemovalOutcome removal = Remove(record);
  EXPECT_EQ(removal.left.files, std::vector<RecordedFile>{});
  EXPECT_EQ(removal.left.leftovers, std::vector<AnsiText>{});
  EXPECT_EQ(removal.notRemoved, std::vector<AnsiText>{});
  const ByteBlock lookAlike = ReadWholeFile(product + "\\Norvane.exe.~replaced");
  EXPECT_EQ(std::string(lookAlike.begin(), lookAlike.end()), "the user's");
  ASSERT_TRUE(DeleteFileA((product + "\\Norvane.exe.~replaced").c_str()));
  // The product folder holds the uninstaller and the record, which are the
  // finishing copy's: they and their folders stay for it.
  EXPECT_EQ(removal.finishing, (std::vector<AnsiText>{product, directory}));
  EXPECT_EQ(removal.left.folders, removal.finishing);
  EXPECT_EQ(NamesIn(product), (std::vector<std::string>{"Uninstall.dat", "Uninstall.exe"}));
}

TEST_F(RecordedRemovalTest, KeepsTheUsersFilesWithTheirFolders) {
  ASSERT_TRUE(WriteWholeFile(product + "\\bin\\deep\\notes.txt", "mine"));
  const RemovalOutcome removal = Remove(record);
  EXPECT_EQ(removal.left.files, std::vector<RecordedFile>{});
  EXPECT_EQ(removal.notRemoved, std::vector<AnsiText>{});
  EXPECT_EQ(removal.left.folders, (std::vector<AnsiText>{product + "\\bin\\deep", product + "\\bin",
                                                         product, directory}));
  EXPECT_EQ(NamesIn(product + "\\bin\\deep"), std::vector<std::string>{"notes.txt"});
  EXPECT_EQ(NamesIn(product + "\\bin"), std::vector<std::string>{"deep"});
}

TEST_F(RecordedRemovalTest, AHeldFileIsLeftAndNamed) {
  const std::string held = product + "\\bin\\a.dll";
  const HANDLE file =
      CreateFileA(held.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  const RemovalOutcome removal = Remove(record);
  CloseHandle(file);
  EXPECT_EQ(removal.left.files, (std::vector<RecordedFile>{{held, 7}}));
  EXPECT_EQ(removal.notRemoved, std::vector<AnsiText>{held});
  EXPECT_EQ(removal.left.folders, (std::vector<AnsiText>{product + "\\bin", product, directory}));
  EXPECT_FALSE(PathExists(product + "\\Norvane.exe"));
  EXPECT_FALSE(PathExists(product + "\\bin\\deep"));
  // Once it is free, the record of what was left removes the rest.
  const RemovalOutcome second = Remove(removal.left);
  EXPECT_EQ(second.left.files, std::vector<RecordedFile>{});
  EXPECT_EQ(second.notRemoved, std::vector<AnsiText>{});
  EXPECT_FALSE(PathExists(product + "\\bin"));
}

// Many files are removed over several threads; what one of them cannot
// remove is still left and named in the record's order, and a link among a
// moved-aside tree's many files still keeps that tree, and where it points.
TEST_F(RecordedRemovalTest, ManyFilesAtOnceLeaveWhatIsHeldOrLinkedInTheRecordsOrder) {
  for (int i = 0; i < 40; ++i) {
    const std::string file = product + "\\bin\\many" + std::to_string(i) + ".dat";
    ASSERT_TRUE(WriteWholeFile(file, "product"));
    record.files.push_back({file, 7});
  }
  const std::string tree = product + "\\old.~replaced-0badf00d";
  ASSERT_TRUE(CreateDirectoryA(tree.c_str(), nullptr));
  for (int i = 0; i < 40; ++i)
    ASSERT_TRUE(WriteWholeFile(tree + "\\f" + std::to_string(i) + ".dat", "old"));
  record.leftovers.push_back(tree);
  const std::string target = scratch / "target.txt";
  ASSERT_TRUE(WriteWholeFile(target, "the user's, elsewhere"));
  const std::string first = record.files[10].path;
  const std::string second = record.files[30].path;
  std::vector<HANDLE> held;
  for (const std::string& path : {second, first}) {
    held.push_back(CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                               0, nullptr));
    ASSERT_NE(held.back(), INVALID_HANDLE_VALUE);
  }
  RemovalOutcome removal;
  {
    const ScopedUnixLink link(UnixPathOf(Wide(target)), UnixPathOf(Wide(tree)) + "/f20.link",
                              Wide(tree + "\\f20.link"));
    ASSERT_TRUE(link.Made());
    removal = Remove(record);
    EXPECT_EQ(NamesIn(tree), std::vector<std::string>{"f20.link"});
  }
  for (const HANDLE file : held)
    CloseHandle(file);
  EXPECT_EQ(removal.left.files, (std::vector<RecordedFile>{{first, 7}, {second, 7}}));
  EXPECT_EQ(removal.notRemoved, (std::vector<AnsiText>{first, second, tree}));
  EXPECT_EQ(removal.left.leftovers, std::vector<AnsiText>{tree});
  EXPECT_EQ(NamesIn(product + "\\bin"), (std::vector<std::string>{"many27.dat", "many7.dat"}));
  const ByteBlock pointedAt = ReadWholeFile(target);
  EXPECT_EQ(std::string(pointedAt.begin(), pointedAt.end()), "the user's, elsewhere");
}

// Only paths of the record's own installation count: the files inside its
// product folder (but never the uninstaller or the record, whose removal is
// the finishing copy's), the folders inside it or above it. Everything
// else stays, whatever the record says, and is named as left.
TEST_F(RecordedRemovalTest, IgnoresWhatLiesOutsideTheInstallation) {
  const std::string outside = scratch / "outside";
  ASSERT_TRUE(CreateDirectoryA(outside.c_str(), nullptr));
  ASSERT_TRUE(CreateDirectoryA((outside + "\\empty").c_str(), nullptr));
  ASSERT_TRUE(WriteWholeFile(outside + "\\keep.txt", "not the product's"));
  ASSERT_TRUE(WriteWholeFile(scratch / "NorvaneX.txt", "beside the folder"));
  const InstallationRecord hostile = {{outside + "\\empty", product + "\\..\\..\\outside\\empty"},
                                      {{outside + "\\keep.txt", 1},
                                       {product + "\\..\\..\\outside\\keep.txt", 1},
                                       {product + "/../../outside/keep.txt", 1},
                                       {product + "X.txt", 1},
                                       {scratch / "NorvaneX.txt", 1},
                                       {product + "\\Uninstall.exe", 1},
                                       {product + "\\UNINSTALL.DAT", 1}}};
  const RemovalOutcome removal = Remove(hostile);
  EXPECT_EQ(removal.left, InstallationRecord{});
  std::vector<AnsiText> named;
  for (const RecordedFile& file : hostile.files)
    named.push_back(file.path);
  named.insert(named.end(), hostile.folders.begin(), hostile.folders.end());
  EXPECT_EQ(removal.notRemoved, named);
  EXPECT_TRUE(PathExists(outside + "\\empty"));
  EXPECT_TRUE(PathExists(outside + "\\keep.txt"));
  EXPECT_TRUE(PathExists(scratch / "NorvaneX.txt"));
  EXPECT_TRUE(PathExists(product + "\\Uninstall.exe"));
  EXPECT_TRUE(PathExists(product + "\\Uninstall.dat"));
}

// A record of a folder since renamed (read here, its inside paths as here):
// the parents at the old place are left alone without a word.
TEST_F(RecordedRemovalTest, LeavesTheParentsOfTheOldPlaceAlone) {
  const std::string oldPlace = scratch / "old";
  ASSERT_TRUE(CreateDirectoryA(oldPlace.c_str(), nullptr));
  record.folders.front() = oldPlace;
  record.place = RecordedPlace{oldPlace + "\\Norvane", std::nullopt};
  const RemovalOutcome removal = Remove(record, RecordPlace::kMovedHere);
  EXPECT_EQ(removal.notRemoved, std::vector<AnsiText>{});
  EXPECT_EQ(removal.finishing, std::vector<AnsiText>{product});
  EXPECT_TRUE(PathExists(oldPlace));
  EXPECT_EQ(NamesIn(product), (std::vector<std::string>{"Uninstall.dat", "Uninstall.exe"}));
}

// A record that is not this folder's removes nothing and names everything.
TEST_F(RecordedRemovalTest, ARecordOfAnotherFolderRemovesNothing) {
  const FileTreeSnapshot before = SnapshotTree(scratch.Path());
  const RemovalOutcome removal = Remove(record, RecordPlace::kElsewhere);
  EXPECT_EQ(removal.notRemoved.size(), record.files.size() + record.folders.size());
  EXPECT_EQ(removal.finishing, std::vector<AnsiText>{});
  EXPECT_EQ(SnapshotTree(scratch.Path()), before);
}

// Links put where the record names a folder and a file: what they point to
// stays, and what could not be removed as the link itself is named. (Wine
// follows every link, so there the links stay too.)
TEST_F(RecordedRemovalTest, NeverPassesThroughALink) {
  const std::string elsewhere = scratch / "elsewhere";
  ASSERT_TRUE(CreateDirectoryA(elsewhere.c_str(), nullptr));
  ASSERT_TRUE(WriteWholeFile(elsewhere + "\\b.dat", "the user's, elsewhere"));
  ASSERT_TRUE(WriteWholeFile(elsewhere + "\\a.dll", "the user's too"));
  ASSERT_TRUE(CreateDirectoryA((elsewhere + "\\empty").c_str(), nullptr));
  ASSERT_TRUE(WriteWholeFile(product + "\\bin\\deep\\b.dat", "x"));
  ASSERT_TRUE(DeleteFileA((product + "\\bin\\deep\\b.dat").c_str()));
  ASSERT_TRUE(RemoveDirectoryA((product + "\\bin\\deep").c_str()));
  ASSERT_TRUE(DeleteFileA((product + "\\bin\\a.dll").c_str()));
  const FileTreeSnapshot before = SnapshotTree(elsewhere);
  RemovalOutcome removal;
  {
    const ScopedUnixLink folderLink(UnixPathOf(Wide(elsewhere)),
                                    UnixPathOf(Wide(product + "\\bin")) + "/deep",
                                    Wide(product + "\\bin\\deep"));
    const ScopedUnixLink fileLink(UnixPathOf(Wide(elsewhere + "\\a.dll")),
                                  UnixPathOf(Wide(product + "\\bin")) + "/a.dll",
                                  Wide(product + "\\bin\\a.dll"));
    ASSERT_TRUE(folderLink.Made());
    ASSERT_TRUE(fileLink.Made());
    record.folders.push_back(product + "\\bin\\deep\\empty");
    removal = Remove(record);
  }
  EXPECT_EQ(SnapshotTree(elsewhere), before);
  // Whatever could not go is named: here every path through or at a link.
  for (const AnsiText& path :
       {product + "\\bin\\deep\\b.dat", product + "\\bin\\a.dll", product + "\\bin\\deep"}) {
    const bool linkGone = !PathExists(path);
    EXPECT_TRUE(linkGone || std::find(removal.notRemoved.begin(), removal.notRemoved.end(), path) !=
                                removal.notRemoved.end())
        << path;
  }
  EXPECT_FALSE(PathExists(product + "\\Norvane.exe"));
}

// A link inside the product folder to another place inside it ("bin" to
// "数据", a folder of the user's data): nothing is removed through it under
// the recorded names, and the files behind it stay.
TEST_F(RecordedRemovalTest, NeverRemovesFilesBehindALinkToAnotherPlaceInside) {
  const std::string data = product + "\\\xCA\xFD\xBE\xDD";
  ASSERT_TRUE(RemoveTree(product + "\\bin"));
  ASSERT_TRUE(CreateDirectoryA(data.c_str(), nullptr));
  ASSERT_TRUE(CreateDirectoryA((data + "\\deep").c_str(), nullptr));
  ASSERT_TRUE(WriteWholeFile(data + "\\a.dll", "the user's"));
  ASSERT_TRUE(WriteWholeFile(data + "\\deep\\b.dat", "the user's too"));
  const FileTreeSnapshot before = SnapshotTree(data);
  RemovalOutcome removal;
  {
    const ScopedUnixLink link(UnixPathOf(Wide(data)), UnixPathOf(Wide(product)) + "/bin",
                              Wide(product + "\\bin"));
    ASSERT_TRUE(link.Made());
    removal = Remove(record);
  }
  EXPECT_EQ(SnapshotTree(data), before);
  for (const AnsiText& path : {product + "\\bin\\a.dll", product + "\\bin\\deep\\b.dat"})
    EXPECT_NE(std::find(removal.notRemoved.begin(), removal.notRemoved.end(), path),
              removal.notRemoved.end())
        << path;
  EXPECT_FALSE(PathExists(product + "\\Norvane.exe"));
}

// A folder an installation moved aside whole is a leftover of the record,
// removed with its whole tree; one already gone counts as removed; a
// leftover of any other name is a file, and a folder there stays, named.
TEST_F(RecordedRemovalTest, AMovedAsideFolderGoesWithItsWholeTree) {
  const std::string tree = product + "\\bin.~replaced-0badf00d";
  for (const std::string& folder : {tree, tree + "\\deep"})
    ASSERT_TRUE(CreateDirectoryA(folder.c_str(), nullptr));
  ASSERT_TRUE(WriteWholeFile(tree + "\\a.dll", "old"));
  ASSERT_TRUE(WriteWholeFile(tree + "\\deep\\b.dat", "old"));
  ASSERT_TRUE(SetFileAttributesA((tree + "\\deep\\b.dat").c_str(), FILE_ATTRIBUTE_READONLY));
  const std::string usersFolder = product + "\\mine";
  ASSERT_TRUE(CreateDirectoryA(usersFolder.c_str(), nullptr));
  ASSERT_TRUE(WriteWholeFile(usersFolder + "\\notes.txt", "the user's"));
  record.leftovers = {tree, product + "\\gone.~replaced-00000001", usersFolder};
  const RemovalOutcome removal = Remove(record);
  EXPECT_FALSE(PathExists(tree));
  EXPECT_EQ(removal.left.leftovers, std::vector<AnsiText>{usersFolder});
  EXPECT_EQ(removal.notRemoved, std::vector<AnsiText>{usersFolder});
  EXPECT_EQ(NamesIn(usersFolder), std::vector<std::string>{"notes.txt"});
}

// The leftover finisher (Uninstall.exe /LEFTOVERS) deletes what the record
// beside it names as leftovers, but only inside its own folder and only
// under a moved-aside name, files and whole trees, and never through a
// link: a link inside a tree is left with the tree, and where it points
// stays as it was.
TEST_F(RecordedRemovalTest, TheLeftoverFinisherTakesOnlyMovedAsideNamesInsideItsFolder) {
  const std::string tree = product + "\\bin.~replaced-0badf00d";
  const std::string linked = product + "\\data.~replaced-0badf00d";
  const std::string outside = scratch / "other.~replaced-0badf00d";
  for (const std::string& folder : {tree, tree + "\\deep", linked, outside})
    ASSERT_TRUE(CreateDirectoryA(folder.c_str(), nullptr));
  ASSERT_TRUE(WriteWholeFile(tree + "\\deep\\b.dat", "old"));
  ASSERT_TRUE(WriteWholeFile(linked + "\\c.dat", "old"));
  ASSERT_TRUE(WriteWholeFile(outside + "\\d.dat", "not the finisher's"));
  const std::string file = product + "\\Norvane.exe.~replaced-0badf00d";
  ASSERT_TRUE(WriteWholeFile(file, "old"));
  const std::string notes = product + "\\notes.txt";
  ASSERT_TRUE(WriteWholeFile(notes, "the user's"));
  const std::string elsewhere = scratch / "elsewhere";
  ASSERT_TRUE(CreateDirectoryA(elsewhere.c_str(), nullptr));
  ASSERT_TRUE(WriteWholeFile(elsewhere + "\\e.dat", "the user's, elsewhere"));
  const FileTreeSnapshot elsewhereBefore = SnapshotTree(elsewhere);
  record.leftovers = {tree, linked, outside, file, notes};
  record.place = RecordedPlaceOf(ProductFolder());
  RunLog noLog;
  ASSERT_TRUE(WriteRecordFile(RecordPath(ProductFolder()), record));
  {
    const ScopedUnixLink link(UnixPathOf(Wide(elsewhere)), UnixPathOf(Wide(linked)) + "/link",
                              Wide(linked + "\\link"));
    ASSERT_TRUE(link.Made());
    EXPECT_EQ(FinishLeftovers(ProductFolder(), noLog), kUninstallFailed);
    EXPECT_TRUE(PathExists(linked + "\\link"));
  }
  EXPECT_FALSE(PathExists(tree));
  EXPECT_FALSE(PathExists(file));
  EXPECT_FALSE(PathExists(linked + "\\c.dat"));
  EXPECT_TRUE(PathExists(outside + "\\d.dat"));
  EXPECT_TRUE(PathExists(notes));
  EXPECT_EQ(SnapshotTree(elsewhere), elsewhereBefore);
  // With the link gone, a second run finishes.
  EXPECT_EQ(FinishLeftovers(ProductFolder(), noLog), kUninstallDone);
  EXPECT_FALSE(PathExists(linked));
}

// A moved-aside tree is checked against the record when it is deleted, by
// the uninstaller and by the leftover finisher alike: a file in it that
// the record does not name in the new folder of its name (the user's,
// written into the tree before or after it was moved) is given back there,
// byte for byte, and named; the record's files in it go.
TEST_F(RecordedRemovalTest, AMovedAsideTreeGivesBackWhatTheRecordDoesNotName) {
  for (const bool finisher : {false, true}) {
    SCOPED_TRACE(finisher ? "the leftover finisher" : "the uninstaller");
    const std::string tree = product + "\\bin.~replaced-0badf00d";
    for (const std::string& folder : {tree, tree + "\\deep", tree + "\\deep\\later"})
      ASSERT_TRUE(CreateDirectoryA(folder.c_str(), nullptr));
    ASSERT_TRUE(WriteWholeFile(tree + "\\deep\\b.dat", "old product"));
    ASSERT_TRUE(WriteWholeFile(tree + "\\mine.txt", "the user's"));
    ASSERT_TRUE(WriteWholeFile(tree + "\\deep\\later\\x.txt", "the user's, deeper"));
    InstallationRecord withTree = record;
    withTree.leftovers = {tree};
    withTree.place = RecordedPlaceOf(ProductFolder());
    std::vector<GivenBack> given;
    if (finisher) {
      ASSERT_TRUE(WriteRecordFile(RecordPath(ProductFolder()), withTree));
      RunLog noLog;
      EXPECT_EQ(FinishLeftovers(ProductFolder(), noLog), kUninstallDone);
    } else {
      const RemovalOutcome outcome = Remove(withTree);
      EXPECT_EQ(outcome.left.leftovers, std::vector<AnsiText>{});
      given = outcome.givenBack;
      std::sort(given.begin(), given.end(),
                [](const GivenBack& x, const GivenBack& y) { return x.from < y.from; });
      ASSERT_EQ(given.size(), 2u);
      EXPECT_EQ(given[0].to, L"bin\\deep\\later\\x.txt");
      EXPECT_EQ(given[1].to, L"bin\\mine.txt");
      EXPECT_FALSE(given[0].beside || given[1].beside);
    }
    EXPECT_FALSE(PathExists(tree));
    const ByteBlock mine = ReadWholeFile(product + "\\bin\\mine.txt");
    EXPECT_EQ(std::string(mine.begin(), mine.end()), "the user's");
    const ByteBlock deeper = ReadWholeFile(product + "\\bin\\deep\\later\\x.txt");
    EXPECT_EQ(std::string(deeper.begin(), deeper.end()), "the user's, deeper");
    ASSERT_TRUE(RemoveTree(product + "\\bin\\deep\\later"));
    ASSERT_TRUE(DeleteFileA((product + "\\bin\\mine.txt").c_str()));
    for (const std::string& folder : {product + "\\bin", product + "\\bin\\deep"})
      CreateDirectoryA(folder.c_str(), nullptr);
  }
}

// A file of a moved-aside tree is never given back through a link in the
// new tree (here bin\new a Unix link to a folder outside): it stays in the
// tree, which stays a leftover, and where the link points is untouched.
TEST_F(RecordedRemovalTest, NothingIsGivenBackThroughALinkInTheNewTree) {
  const std::string tree = product + "\\bin.~replaced-0badf00d";
  for (const std::string& folder : {tree, tree + "\\new"})
    ASSERT_TRUE(CreateDirectoryA(folder.c_str(), nullptr));
  ASSERT_TRUE(WriteWholeFile(tree + "\\new\\n.txt", "the user's"));
  const std::string elsewhere = scratch / "elsewhere";
  ASSERT_TRUE(CreateDirectoryA(elsewhere.c_str(), nullptr));
  InstallationRecord withTree = record;
  withTree.leftovers = {tree};
  {
    const ScopedUnixLink link(UnixPathOf(Wide(elsewhere)), UnixPathOf(Wide(product)) + "/bin/new",
                              Wide(product + "\\bin\\new"));
    ASSERT_TRUE(link.Made());
    const RemovalOutcome outcome = Remove(withTree);
    EXPECT_EQ(outcome.left.leftovers, std::vector<AnsiText>{tree});
    EXPECT_TRUE(outcome.givenBack.empty());
    EXPECT_EQ(NamesIn(elsewhere), std::vector<std::string>{});
  }
  const ByteBlock kept = ReadWholeFile(tree + "\\new\\n.txt");
  EXPECT_EQ(std::string(kept.begin(), kept.end()), "the user's");
}

}  // namespace
