// The record an extraction keeps of what it did in its destination, and the
// two endings: undone (everything back as it was, byte for byte, with
// attributes and times) or committed (no moved-aside original left).
#include <windows.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "archive/ArchiveExtractor.h"
#include "archive/ExtractionRecord.h"
#include "tests/support/FileTree.h"
#include "tests/support/ZipFixture.h"

namespace {

// 目录昞: a folder name ending in a character whose second byte is 0x5C.
const std::string kFolderGbk = "\xC4\xBF\xC2\xBC\x95\x5C";

ZipFixtureEntry Directory(const std::string& name) {
  return {.name = name, .externalAttributes = 0x10};
}

ZipFixtureEntry File(const std::string& name, const std::string& text) {
  return {.name = name, .data = FixtureBytes(text), .method = 8, .externalAttributes = 0x20};
}

// The files of the archive below, as the destination's relative paths.
const std::vector<std::string> kFiles = {"top\\a.txt", "top\\sub\\b.bin",
                                         "top\\" + kFolderGbk + "\\c.txt"};

// Three files in archive order; the last one's folder has no entry of its
// own, so the file's parent is made on the way.
std::vector<ZipFixtureEntry> Product() {
  return {Directory("top/"),
          File("top/a.txt", "alpha new"),
          Directory("top/new/"),
          Directory("top/sub/"),
          File("top/sub/b.bin", "bravo new"),
          File("top/" + kFolderGbk + "/c.txt", "charlie new")};
}

std::string ContentOf(const std::string& path) {
  const ByteBlock bytes = ReadWholeFile(path);
  return std::string(bytes.begin(), bytes.end());
}

std::vector<std::string> MovedAsideNames(const std::string& root) {
  return PathsEndingIn(root, kMovedAsideSuffix);
}

class ExtractionRecordTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(WriteFixtureFile(archive, BuildZip(Product()).bytes)); }

  // Extract with a record (or none), no progress handler.
  std::int32_t Extract(ExtractionRecord* record, const std::string& from = {}) {
    ArchiveExtractor extractor;
    extractor.record = record;
    return extractor.Extract(from.empty() ? archive : from, destination);
  }

  // The product unpacked once, then each file given older content, its own
  // attributes and fixed times, as a user's earlier installation would be;
  // and a file of the user's own beside them.
  void MakeEarlierInstallation() {
    ASSERT_EQ(Extract(nullptr), 1);
    const DWORD attributes[] = {FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE,
                                FILE_ATTRIBUTE_SYSTEM, FILE_ATTRIBUTE_NORMAL};
    for (std::size_t i = 0; i < kFiles.size(); ++i) {
      const std::string path = destination + "\\" + kFiles[i];
      ASSERT_TRUE(WriteWholeFile(path, "old " + std::to_string(i)));
      ASSERT_TRUE(SetFileAttributesA(path.c_str(), attributes[i]));
      ASSERT_TRUE(SetTimesOf(path, DistinctFileTimes()));
    }
    ASSERT_TRUE(WriteWholeFile(destination + "\\top\\mine.txt", "the user's"));
  }

  std::string At(const std::string& relative) const { return destination + "\\" + relative; }

  ScratchDirectory scratch{"record-scratch"};
  const std::string archive = scratch / "product.zip";
  const std::string destination = scratch / "dest";
};

// The destination given relative: the record holds absolute paths.
TEST_F(ExtractionRecordTest, AFreshExtractionRecordsWhatItCreatedAndItsUndoLeavesNothing) {
  const FileTreeSnapshot before = SnapshotTree(scratch.Path());
  ArchiveExtractor extractor;
  ExtractionRecord record;
  extractor.record = &record;
  ASSERT_EQ(extractor.Extract(archive, "record-scratch\\fresh\\deep"), 1);

  const std::string root = scratch / "fresh";
  const std::vector<std::string> folders = {root,
                                            root + "\\deep",
                                            root + "\\deep\\top",
                                            root + "\\deep\\top\\new",
                                            root + "\\deep\\top\\sub",
                                            root + "\\deep\\top\\" + kFolderGbk};
  EXPECT_EQ(record.createdFolders, folders);
  std::vector<std::string> files;
  for (const std::string& file : kFiles)
    files.push_back(root + "\\deep\\" + file);
  EXPECT_EQ(record.createdFiles, files);
  EXPECT_TRUE(record.replacedFiles.empty());
  EXPECT_EQ(record.failurePath, "");
  EXPECT_EQ(record.failureError, 0u);

  EXPECT_TRUE(UndoExtraction(record));
  EXPECT_EQ(SnapshotTree(scratch.Path()), before);
}

TEST_F(ExtractionRecordTest, ReplacedFilesWaitMovedAsideUntilUndoneOrCommitted) {
  MakeEarlierInstallation();
  const FileTreeSnapshot before = SnapshotTree(destination);
  const auto timesBefore = SnapshotFileTimes(destination);

  ExtractionRecord record;
  ASSERT_EQ(Extract(&record), 1);
  EXPECT_TRUE(record.createdFolders.empty());
  EXPECT_TRUE(record.createdFiles.empty());
  ASSERT_EQ(record.replacedFiles.size(), kFiles.size());
  for (std::size_t i = 0; i < kFiles.size(); ++i) {
    SCOPED_TRACE(kFiles[i]);
    const ReplacedFile& replaced = record.replacedFiles[i];
    EXPECT_EQ(replaced.path, At(kFiles[i]));
    EXPECT_EQ(replaced.movedAside, At(kFiles[i]) + ".~replaced");
    EXPECT_EQ(replaced.movedAside, MovedAsidePath(replaced.path));
    // Renamed, not copied: the original's attributes and times went along.
    EXPECT_EQ(ContentOf(replaced.movedAside), "old " + std::to_string(i));
    EXPECT_EQ(AttributesOf(replaced.movedAside), before.at(kFiles[i]).attributes);
    EXPECT_EQ(SnapshotFileTimes(destination).at(kFiles[i] + ".~replaced"),
              timesBefore.at(kFiles[i]));
    // The replacement is a new file: nothing of the original's hidden or
    // system attribute passed to it.
    EXPECT_EQ(AttributesOf(replaced.path) & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM), 0u);
  }

  EXPECT_TRUE(UndoExtraction(record));
  EXPECT_EQ(SnapshotTree(destination), before);
  EXPECT_EQ(SnapshotFileTimes(destination), timesBefore);

  ExtractionRecord kept;
  ASSERT_EQ(Extract(&kept), 1);
  EXPECT_TRUE(CommitExtraction(kept));
  EXPECT_EQ(MovedAsideNames(destination), std::vector<std::string>{});
  EXPECT_EQ(ContentOf(At("top\\sub\\b.bin")), "bravo new");
  EXPECT_EQ(ContentOf(At("top\\mine.txt")), "the user's");
}

// The walk stops at a file another handle holds without sharing: the files
// before it were replaced and a folder created; the undo puts back each.
TEST_F(ExtractionRecordTest, AFailureHalfWayIsUndoneToTheStateBefore) {
  MakeEarlierInstallation();
  ASSERT_TRUE(RemoveTree(At("top\\new")));
  const FileTreeSnapshot before = SnapshotTree(destination);
  const auto timesBefore = SnapshotFileTimes(destination);
  HANDLE held = CreateFileA(At("top\\sub\\b.bin").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);

  ExtractionRecord record;
  EXPECT_EQ(Extract(&record), 0);
  CloseHandle(held);
  // Where it stopped and why, for the run's log and the exit code.
  EXPECT_EQ(record.failurePath, At("top\\sub\\b.bin"));
  EXPECT_EQ(record.failureError, static_cast<std::uint32_t>(ERROR_SHARING_VIOLATION));
  EXPECT_EQ(record.createdFolders, std::vector<std::string>{At("top\\new")});
  ASSERT_EQ(record.replacedFiles.size(), 1u);
  EXPECT_EQ(record.replacedFiles[0].path, At("top\\a.txt"));

  EXPECT_TRUE(UndoExtraction(record));
  EXPECT_EQ(SnapshotTree(destination), before);
  EXPECT_EQ(SnapshotFileTimes(destination), timesBefore);
}

// What writing over it in place refuses is refused with a record too, and
// nothing is moved aside.
TEST_F(ExtractionRecordTest, AReadOnlyFileOrAFolderInAFilesPlaceFailsAndStays) {
  struct Case {
    const char* name;
    bool folder;
  };
  for (const Case& c : {Case{"read-only file", false}, Case{"folder", true}}) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(RemoveTree(destination));
    ASSERT_EQ(Extract(nullptr), 1);
    const std::string a = At("top\\a.txt");
    if (c.folder) {
      ASSERT_TRUE(DeleteFileA(a.c_str()));
      ASSERT_TRUE(CreateDirectoryA(a.c_str(), nullptr));
    } else {
      ASSERT_TRUE(SetFileAttributesA(a.c_str(), FILE_ATTRIBUTE_READONLY));
    }
    const FileTreeSnapshot before = SnapshotTree(destination);

    ExtractionRecord record;
    EXPECT_EQ(Extract(&record), 0);
    EXPECT_EQ(record.failureError, static_cast<std::uint32_t>(ERROR_ACCESS_DENIED));
    EXPECT_TRUE(record.replacedFiles.empty());
    EXPECT_EQ(record.failurePath, a);
    EXPECT_EQ(SnapshotTree(destination), before);
    EXPECT_TRUE(UndoExtraction(record));
    EXPECT_EQ(SnapshotTree(destination), before);
    SetFileAttributesA(a.c_str(), FILE_ATTRIBUTE_NORMAL);
  }
}

// A walk killed after moving an original aside leaves it under its fixed
// name, beside that walk's file or (killed before writing it) alone. The
// next walk with a record takes the copy as the file's original.
TEST_F(ExtractionRecordTest, AKilledWalksMovedAsideOriginalIsTakenAsTheOriginal) {
  for (const bool killedWalksFileThere : {true, false}) {
    SCOPED_TRACE(killedWalksFileThere ? "beside the killed walk's file" : "alone");
    ASSERT_TRUE(RemoveTree(destination));
    ASSERT_EQ(Extract(nullptr), 1);
    const std::string a = At("top\\a.txt");
    ASSERT_TRUE(WriteWholeFile(MovedAsidePath(a), "original"));
    if (killedWalksFileThere) {
      // Half written, with the read-only attributes it was created with.
      ASSERT_TRUE(WriteWholeFile(a, "alp"));
      ASSERT_TRUE(SetFileAttributesA(a.c_str(), FILE_ATTRIBUTE_READONLY));
    } else {
      ASSERT_TRUE(DeleteFileA(a.c_str()));
    }

    ExtractionRecord record;
    ASSERT_EQ(Extract(&record), 1);
    EXPECT_EQ(ContentOf(a), "alpha new");
    ASSERT_FALSE(record.replacedFiles.empty());
    EXPECT_EQ(record.replacedFiles[0].path, a);
    EXPECT_TRUE(UndoExtraction(record));
    EXPECT_EQ(ContentOf(a), "original");
    EXPECT_EQ(MovedAsideNames(destination), std::vector<std::string>{});

    ASSERT_TRUE(WriteWholeFile(MovedAsidePath(a), "original"));
    ExtractionRecord kept;
    ASSERT_EQ(Extract(&kept), 1);
    EXPECT_TRUE(CommitExtraction(kept));
    EXPECT_EQ(ContentOf(a), "alpha new");
    EXPECT_EQ(MovedAsideNames(destination), std::vector<std::string>{});
  }
}

// Two entries for one path over an existing file: the undo brings back the
// original moved aside for the first (not the first entry's file), and a
// kept walk leaves no copy.
TEST_F(ExtractionRecordTest, ASecondEntryForTheSamePathKeepsTheFirstOriginal) {
  MakeEarlierInstallation();
  const std::string twice = scratch / "twice.zip";
  ASSERT_TRUE(WriteFixtureFile(
      twice, BuildZip({File("top/a.txt", "first"), File("top/a.txt", "second"),
                       File("top/new/d.txt", "first"), File("top/new/d.txt", "second")})
                 .bytes));
  ASSERT_TRUE(RemoveTree(At("top\\new")));
  const FileTreeSnapshot before = SnapshotTree(destination);

  ExtractionRecord record;
  ASSERT_EQ(Extract(&record, twice), 1);
  EXPECT_EQ(ContentOf(At("top\\a.txt")), "second");
  EXPECT_EQ(ContentOf(At("top\\new\\d.txt")), "second");
  EXPECT_TRUE(UndoExtraction(record));
  EXPECT_EQ(SnapshotTree(destination), before);

  ExtractionRecord kept;
  ASSERT_EQ(Extract(&kept, twice), 1);
  EXPECT_TRUE(CommitExtraction(kept));
  EXPECT_EQ(ContentOf(At("top\\a.txt")), "second");
  EXPECT_EQ(MovedAsideNames(destination), std::vector<std::string>{});
}

// Something else's file in a folder the walk created keeps that folder;
// the walk's own files and its other folders go.
TEST_F(ExtractionRecordTest, AnUndoKeepsAFolderThatHoldsAnotherProgramsFile) {
  ExtractionRecord record;
  ASSERT_EQ(Extract(&record), 1);
  ASSERT_TRUE(WriteWholeFile(At("top\\sub\\other.txt"), "another program's"));
  EXPECT_TRUE(UndoExtraction(record));
  EXPECT_EQ(SnapshotTree(destination).size(), 3u);  // top, top\sub, top\sub\other.txt
  EXPECT_EQ(ContentOf(At("top\\sub\\other.txt")), "another program's");
}

}  // namespace
