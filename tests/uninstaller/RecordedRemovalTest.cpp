// Removing what a record lists, on real files: recorded files whatever they
// hold now, the user's own files kept with their folders, a held file left
// and reported, and nothing outside the record's installation.
#include "uninstaller/RecordedRemoval.h"

#include <windows.h>

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/FileTree.h"

namespace {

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
  const InstallationRecord left = RemoveRecordedFiles(record, ProductFolder());
  EXPECT_EQ(left.files, std::vector<RecordedFile>{});
  EXPECT_EQ(left.leftovers, std::vector<AnsiText>{});
  const ByteBlock lookAlike = ReadWholeFile(product + "\\Norvane.exe.~replaced");
  EXPECT_EQ(std::string(lookAlike.begin(), lookAlike.end()), "the user's");
  ASSERT_TRUE(DeleteFileA((product + "\\Norvane.exe.~replaced").c_str()));
  // The product folder holds the uninstaller and the record, which are the
  // finishing copy's: they and their folders stay for it.
  EXPECT_EQ(left.folders, (std::vector<AnsiText>{product, directory}));
  EXPECT_EQ(NamesIn(product), (std::vector<std::string>{"Uninstall.dat", "Uninstall.exe"}));
  EXPECT_EQ(RemoveEmptyRecordedFolders(left.folders, ProductFolder()), left.folders);
  ASSERT_TRUE(DeleteFileA((product + "\\Uninstall.exe").c_str()));
  ASSERT_TRUE(DeleteFileA((product + "\\Uninstall.dat").c_str()));
  EXPECT_EQ(RemoveEmptyRecordedFolders(left.folders, ProductFolder()), std::vector<AnsiText>{});
  EXPECT_EQ(NamesIn(scratch.Path()), std::vector<std::string>{});
}

TEST_F(RecordedRemovalTest, KeepsTheUsersFilesWithTheirFolders) {
  ASSERT_TRUE(WriteWholeFile(product + "\\bin\\deep\\notes.txt", "mine"));
  const InstallationRecord left = RemoveRecordedFiles(record, ProductFolder());
  EXPECT_EQ(left.files, std::vector<RecordedFile>{});
  EXPECT_EQ(left.folders, (std::vector<AnsiText>{product + "\\bin\\deep", product + "\\bin",
                                                 product, directory}));
  EXPECT_EQ(NamesIn(product + "\\bin\\deep"), std::vector<std::string>{"notes.txt"});
  EXPECT_EQ(NamesIn(product + "\\bin"), std::vector<std::string>{"deep"});
}

TEST_F(RecordedRemovalTest, AHeldFileIsLeftAndNamed) {
  const std::string held = product + "\\bin\\a.dll";
  const HANDLE file =
      CreateFileA(held.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  const InstallationRecord left = RemoveRecordedFiles(record, ProductFolder());
  CloseHandle(file);
  EXPECT_EQ(left.files, (std::vector<RecordedFile>{{held, 7}}));
  EXPECT_EQ(left.folders, (std::vector<AnsiText>{product + "\\bin", product, directory}));
  EXPECT_FALSE(PathExists(product + "\\Norvane.exe"));
  EXPECT_FALSE(PathExists(product + "\\bin\\deep"));
  // Once it is free, the record of what was left removes the rest.
  EXPECT_EQ(RemoveRecordedFiles(left, ProductFolder()).files, std::vector<RecordedFile>{});
  EXPECT_FALSE(PathExists(product + "\\bin"));
}

// Only paths of the record's own installation count: the files inside its
// product folder (but never the uninstaller or the record, whose removal is
// the finishing copy's), the folders inside it or above it. Everything
// else stays, whatever the record says.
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
  const InstallationRecord left = RemoveRecordedFiles(hostile, ProductFolder());
  EXPECT_EQ(left, InstallationRecord{});
  EXPECT_TRUE(PathExists(outside + "\\empty"));
  EXPECT_TRUE(PathExists(outside + "\\keep.txt"));
  EXPECT_TRUE(PathExists(scratch / "NorvaneX.txt"));
  EXPECT_TRUE(PathExists(product + "\\Uninstall.exe"));
  EXPECT_TRUE(PathExists(product + "\\Uninstall.dat"));
}

}  // namespace
