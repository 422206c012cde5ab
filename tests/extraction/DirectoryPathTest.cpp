#include <gtest/gtest.h>

#include <string>

#include "extraction/DirectoryPath.h"
#include "archive/FileSystemPath.h"
#include "extraction/MadeFolders.h"
#include "tests/support/FileTree.h"
#include "win/UniqueHandle.h"

namespace {

// GBK characters used in names below.
const AnsiText kJou = "\x81\x5C";             // 乗, second byte 0x5C
const AnsiText kFolder = "\xC4\xBF\xC2\xBC";  // 目录
const AnsiText kFile = "\xCE\xC4\xBC\xFE";    // 文件

bool IsDirectory(const AnsiText& path) {
  const DWORD attributes = AttributesOf(path);
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

void MakeFile(const AnsiText& path) {
  const UniqueHandle file(CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                      FILE_ATTRIBUTE_NORMAL, nullptr));
  ASSERT_NE(file.Get(), INVALID_HANDLE_VALUE) << path;
}

TEST(EnsureDirectoryPathTest, CreatesEveryMissingPrefix) {
  struct Case {
    AnsiText relative;                  // below the scratch directory
    std::vector<AnsiText> directories;  // that exist afterwards, below the scratch directory
  };
  const Case cases[] = {
      {"a\\b\\c", {"a", "a\\b", "a\\b\\c"}},
      {"a\\b\\c\\", {"a", "a\\b", "a\\b\\c"}},
      {"a\\\\b", {"a", "a\\b"}},
      {kFolder + "\\" + kJou + "\\" + kFile,
       {kFolder, kFolder + "\\" + kJou, kFolder + "\\" + kJou + "\\" + kFile}},
      // The last character is 乗, not a backslash: one is appended, and the
      // 0x5C byte never splits the walk.
      {kFolder + "\\" + kJou, {kFolder, kFolder + "\\" + kJou}},
      {kJou + kJou + "\\x", {kJou + kJou, kJou + kJou + "\\x"}},
  };
  for (const Case& c : cases) {
    ScratchDirectory scratch("ensure");
    EXPECT_TRUE(EnsureDirectoryPath(scratch / c.relative)) << c.relative;
    for (const AnsiText& directory : c.directories) {
      EXPECT_TRUE(IsDirectory(scratch / directory)) << c.relative << " -> " << directory;
    }
    // Nothing but the first component appears at the top.
    const AnsiText first = c.directories.front();
    EXPECT_EQ(NamesIn(scratch.Path()), std::vector<AnsiText>{first}) << c.relative;
  }
}

TEST(EnsureDirectoryPathTest, ExistingTreeIsFineAndAFileBlocksTheWalk) {
  ScratchDirectory scratch("ensure_file");
  ASSERT_TRUE(EnsureDirectoryPath(scratch / "x\\y"));
  EXPECT_TRUE(EnsureDirectoryPath(scratch / "x\\y"));
  EXPECT_TRUE(EnsureDirectoryPath(scratch.Path() + "\\"));

  MakeFile(scratch / "plain");
  EXPECT_FALSE(EnsureDirectoryPath(scratch / "plain\\sub"));
  EXPECT_EQ(AttributesOf(scratch / "plain") & FILE_ATTRIBUTE_DIRECTORY, 0u);
}

TEST(CreateDirectoryRecursiveTest, CreatesParentsAndAcceptsWhatExists) {
  ScratchDirectory scratch("recursive");
  EXPECT_TRUE(CreateDirectoryRecursive(scratch / "p\\q\\r"));
  EXPECT_TRUE(IsDirectory(scratch / "p\\q\\r"));
  EXPECT_TRUE(CreateDirectoryRecursive(scratch / "p\\q\\r"));  // already there
  EXPECT_TRUE(CreateDirectoryRecursive(scratch / "s\\t\\"));   // final backslash
  EXPECT_TRUE(IsDirectory(scratch / "s\\t"));
  EXPECT_TRUE(CreateDirectoryRecursive("C:"));  // bare drive
  EXPECT_FALSE(CreateDirectoryRecursive(""));
}

TEST(CreateDirectoryRecursiveTest, ExistingFileCountsAsThereButBlocksWhatIsBelow) {
  ScratchDirectory scratch("recursive_file");
  MakeFile(scratch / "taken");
  EXPECT_TRUE(CreateDirectoryRecursive(scratch / "taken"));
  EXPECT_FALSE(CreateDirectoryRecursive(scratch / "taken\\below"));
  EXPECT_EQ(CreateFileWithParents(scratch / "taken\\below\\f.txt", GENERIC_WRITE, 0, CREATE_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL)
                .Get(),
            INVALID_HANDLE_VALUE);
}

// A path whose last character is a GBK character ending in 0x5C, under a
// missing parent: the parent is found at a character boundary, so no stray
// directory named after the lone lead byte appears.
TEST(CreateDirectoryRecursiveTest, DoubleByteCharacterEndingInBackslashByte) {
  ScratchDirectory scratch("recursive_gbk");
  const AnsiText cases[] = {
      "m\\" + kJou + "\\",
      "m\\" + kJou,
      "m\\" + kJou + "a\\b",
  };
  for (const AnsiText& relative : cases) {
    RemoveTree(scratch / "m");
    EXPECT_TRUE(CreateDirectoryRecursive(scratch / relative)) << relative;
    const std::vector<AnsiText> inside = NamesIn(scratch / "m");
    ASSERT_EQ(inside.size(), 1u) << relative;
    EXPECT_EQ(inside[0].substr(0, 2), kJou) << relative;
  }
}

// The prefix walk also tests "\\" and "\\server\", which cannot be made:
// nothing below a UNC root is created this way.
TEST(EnsureDirectoryPathTest, UncPathFails) {
  EXPECT_FALSE(EnsureDirectoryPath("\\\\norvane-nowhere\\share\\x"));
}

TEST(CreateDirectoryRecursiveTest, MissingDriveFails) {
  EXPECT_FALSE(CreateDirectoryRecursive("Q:\\norvane_no_such_drive\\x"));
}

// Paths of MAX_PATH bytes or more are refused before any parent is made.
TEST(DirectoryPathLimitTest, LongPathsCreateNothing) {
  ScratchDirectory scratch("limit");
  const AnsiText base = scratch / "deep\\";
  for (std::size_t length : {260u, 261u, 400u}) {
    const AnsiText path = base + AnsiText(length - base.size(), 'n');
    ASSERT_EQ(path.size(), length);
    SetLastError(0);
    EXPECT_FALSE(CreateDirectoryRecursive(path)) << length;
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILENAME_EXCED_RANGE));
    EXPECT_FALSE(EnsureDirectoryPath(path)) << length;
    EXPECT_EQ(
        CreateFileWithParents(path, GENERIC_WRITE, 0, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL).Get(),
        INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILENAME_EXCED_RANGE));
    EXPECT_TRUE(NamesIn(scratch.Path()).empty()) << length;
  }
  // 259 bytes still fit.
  const AnsiText fits = base + AnsiText(259 - base.size(), 'n');
  const UniqueHandle file =
      CreateFileWithParents(fits, GENERIC_WRITE, 0, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL);
  EXPECT_NE(file.Get(), INVALID_HANDLE_VALUE);
}

// The paths reach the file system converted from code page 936: bytes that
// are not whole GBK (a lead byte at the end, a pair 936 does not map) would
// name a file with a stand-in character, so nothing is made for them.
TEST(DirectoryPathGbkTest, PathsThatAreNotWholeGbkCreateNothing) {
  ScratchDirectory scratch("not_gbk");
  for (const AnsiText& name :
       {AnsiText("lone\x95"), AnsiText("pair\x81\x7F"), AnsiText("inner\x81\x7F\\x")}) {
    const AnsiText path = scratch / name;
    SetLastError(0);
    EXPECT_FALSE(CreateDirectoryRecursive(path)) << name;
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_UNICODE_TRANSLATION)) << name;
    EXPECT_FALSE(EnsureDirectoryPath(path)) << name;
    EXPECT_EQ(
        CreateFileWithParents(path, GENERIC_WRITE, 0, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL).Get(),
        INVALID_HANDLE_VALUE)
        << name;
    EXPECT_FALSE(FileSystemPathExists(path)) << name;
  }
  EXPECT_TRUE(NamesIn(scratch.Path()).empty());
}

TEST(DirectoryPathGbkTest, PathExistsByTheWideName) {
  ScratchDirectory scratch("exists");
  const AnsiText folder = scratch / (kFolder + kJou);
  ASSERT_TRUE(CreateDirectoryRecursive(folder));
  std::wstring wide;
  ASSERT_TRUE(FileSystemPathOf(folder, wide));
  EXPECT_EQ(wide.substr(wide.size() - 3), std::wstring(L"\x76EE\x5F55\x4E57"));  // 目录乗
  EXPECT_TRUE(FileSystemPathExists(folder));
  EXPECT_TRUE(FileSystemPathExists(folder + "\\"));
  EXPECT_TRUE(FileSystemPathExists(wide));
  EXPECT_FALSE(FileSystemPathExists(folder + kFile));
  EXPECT_FALSE(FileSystemPathExists(AnsiText()));
  EXPECT_FALSE(FileSystemPathExists(std::wstring()));
}

TEST(CreateFileWithParentsTest, MakesParentsOnlyForCreateAlways) {
  ScratchDirectory scratch("with_parents");
  {
    const UniqueHandle file =
        CreateFileWithParents(scratch / (kFolder + "\\" + kJou + "\\" + kFile), GENERIC_WRITE, 0,
                              CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL);
    ASSERT_NE(file.Get(), INVALID_HANDLE_VALUE);
  }
  EXPECT_TRUE(IsDirectory(scratch / (kFolder + "\\" + kJou)));

  EXPECT_EQ(CreateFileWithParents(scratch / "none\\f.txt", GENERIC_READ, FILE_SHARE_READ,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL)
                .Get(),
            INVALID_HANDLE_VALUE);
  EXPECT_EQ(AttributesOf(scratch / "none"), INVALID_FILE_ATTRIBUTES);
}

// Below a folder the walk made, a directory entry's folder is one
// CreateDirectoryW with the answers of the prefix walk: made, or counted as
// done when something is in its place, and a folder below a file fails;
// a folder that merely exists is not taken as made, so under a UNC root
// nothing is made either.
TEST(MadeFoldersTest, EntryFoldersBelowAMadeFolderAnswerAsThePrefixWalk) {
  ScratchDirectory scratch("made");
  const auto wide = [&](const AnsiText& relative) {
    std::wstring path;
    EXPECT_TRUE(FileSystemPathOf(scratch / relative, path)) << relative;
    return path;
  };
  MadeFolders made;
  ASSERT_TRUE(made.Ensure(wide("top\\" + kFolder), nullptr));
  MakeFile(scratch / ("top\\" + kFolder + "\\taken"));
  struct Case {
    AnsiText relative;
    bool answer;
    bool directory;
  };
  const Case cases[] = {
      {"top\\" + kFolder + "\\" + kJou, true, true},
      {"top\\" + kFolder + "\\" + kJou + "\\deeper\\", true, true},
      {"top\\" + kFolder + "\\taken", true, false},
      {"top\\" + kFolder + "\\taken\\below", false, false},
      {"top\\" + kFolder + "\\gone\\far", true, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(made.EnsureEntryFolder(wide(c.relative), nullptr), c.answer) << c.relative;
    EXPECT_EQ(IsDirectory(scratch / c.relative), c.directory) << c.relative;
  }
  EXPECT_FALSE(made.EnsureEntryFolder(L"\\\\norvane-nowhere\\share\\x", nullptr));
}

}  // namespace
