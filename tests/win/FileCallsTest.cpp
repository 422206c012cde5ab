// The wide file calls on real files of the Wine prefix: what stands at a
// path (and that a path the system refuses to look at is not missing), a
// read-only file deleted and a refused delete putting its attribute back,
// and the rename that never replaces.
#include "win/FileCalls.h"

#include <windows.h>

#include <string>

#include <gtest/gtest.h>

#include "tests/support/FileTree.h"
#include "win/UniqueHandle.h"

namespace {

std::wstring WideOf(const std::string& ascii) {
  return std::wstring(ascii.begin(), ascii.end());
}

class FileCallsTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(WriteWholeFile(scratch / "file.txt", "a file"));
    ASSERT_TRUE(WriteWholeFile(scratch / "kept.txt", "read-only"));
    ASSERT_TRUE(SetFileAttributesA((scratch / "kept.txt").c_str(), FILE_ATTRIBUTE_READONLY));
    ASSERT_TRUE(CreateDirectoryA((scratch / "folder").c_str(), nullptr));
  }
  std::wstring At(const std::string& relative) const { return WideOf(scratch / relative); }

  ScratchDirectory scratch{"file-calls"};
};

TEST_F(FileCallsTest, WhatStandsAtAPath) {
  const struct {
    const char* relative;
    bool exists;
    bool missing;
    bool folder;
    bool file;
  } cases[] = {
      {"file.txt", true, false, false, true},
      {"kept.txt", true, false, false, true},
      {"folder", true, false, true, false},
      {"folder\\", true, false, true, false},
      {"gone.txt", false, true, false, false},
      {"gone\\below.txt", false, true, false, false},
      // A name the system will not look up is not taken for gone.
      {"bad\"name", false, false, false, false},
  };
  for (const auto& c : cases) {
    const std::wstring path = At(c.relative);
    EXPECT_EQ(PathExists(path), c.exists) << c.relative;
    EXPECT_EQ(PathIsMissing(path), c.missing) << c.relative << " " << GetLastError();
    EXPECT_EQ(IsFolderAt(path), c.folder) << c.relative;
    EXPECT_EQ(IsFileAt(path), c.file) << c.relative;
  }
}

TEST_F(FileCallsTest, DeletesWhateverTheAttributes) {
  EXPECT_TRUE(DeleteFileAnyAttributes(At("kept.txt")));
  EXPECT_TRUE(DeleteFileAnyAttributes(At("file.txt")));
  EXPECT_TRUE(DeleteFileAnyAttributes(At("gone.txt"))) << "not there is gone";
  EXPECT_TRUE(DeleteFileAnyAttributes(At("gone\\below.txt")));
  EXPECT_FALSE(PathExists(At("kept.txt")));
  EXPECT_FALSE(PathExists(At("file.txt")));
}

TEST_F(FileCallsTest, ARefusedDeleteKeepsTheReadOnlyAttribute) {
  // A file held open without delete sharing stays: the read-only bit cleared
  // for the try is put back, and the error is the delete's.
  const std::string kept = scratch / "kept.txt";
  {
    const UniqueHandle held(CreateFileA(kept.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                        OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    ASSERT_TRUE(held);
    EXPECT_FALSE(DeleteFileAnyAttributes(At("kept.txt")));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
  }
  EXPECT_EQ(AttributesOf(kept) & FILE_ATTRIBUTE_READONLY,
            static_cast<DWORD>(FILE_ATTRIBUTE_READONLY));
  EXPECT_EQ(ReadWholeFile(kept), ByteBlock({'r', 'e', 'a', 'd', '-', 'o', 'n', 'l', 'y'}));
}

TEST_F(FileCallsTest, RenamesWithoutReplacing) {
  EXPECT_FALSE(RenameFile(At("file.txt"), At("kept.txt")));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
  EXPECT_EQ(ReadWholeFile(scratch / "kept.txt"),
            ByteBlock({'r', 'e', 'a', 'd', '-', 'o', 'n', 'l', 'y'}));
  EXPECT_TRUE(RenameFile(At("file.txt"), At("moved.txt")));
  EXPECT_FALSE(PathExists(At("file.txt")));
  EXPECT_EQ(ReadWholeFile(scratch / "moved.txt"), ByteBlock({'a', ' ', 'f', 'i', 'l', 'e'}));
  EXPECT_FALSE(RenameFile(At("gone.txt"), At("other.txt")));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
}

}  // namespace
