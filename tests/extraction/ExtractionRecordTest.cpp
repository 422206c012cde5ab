// The record an extraction keeps of what it did in its destination, and the
// two endings: undone (everything back as it was, byte for byte, with
// attributes and times) or committed (no moved-aside original left).
#include <windows.h>

#include <algorithm>
#include <optional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "extraction/ArchiveExtractor.h"
#include "extraction/ExtractionJournal.h"
#include "extraction/ExtractionRecord.h"
#include "tests/support/FileTree.h"
#include "tests/support/UnixLink.h"
#include "text/MovedAsideName.h"
#include "text/TextConversion.h"
#include "win/LinkFreeFolder.h"
#include "win/UniqueHandle.h"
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

std::wstring Wide(const std::string& gbk) {
  return GbkToWideString(gbk);
}

std::string ContentOf(const std::string& path) {
  const ByteBlock bytes = ReadWholeFile(path);
  return std::string(bytes.begin(), bytes.end());
}

// Every path below root that bears a moved-aside mark, relative.
std::vector<std::string> MovedAsideNames(const std::string& root) {
  std::vector<std::string> names;
  for (const auto& [path, entry] : SnapshotTree(root)) {
    if (path.find(kMovedAsideMark) != std::string::npos)
      names.push_back(path);
  }
  return names;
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
  // and a file of the user's own beside them, and (usersFolders) in each of
  // the folders below "top", which then go file by file.
  void MakeEarlierInstallation(bool usersFolders = true) {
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
    if (usersFolders) {
      ASSERT_TRUE(WriteWholeFile(At("top\\sub\\mine.txt"), "the user's"));
      ASSERT_TRUE(WriteWholeFile(At("top\\" + kFolderGbk + "\\mine.txt"), "the user's"));
    }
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
    // One suffix for the run, drawn at its first move.
    ASSERT_NE(record.asideTag, 0u);
    const std::string suffix = MovedAsideSuffix(record.asideTag);
    EXPECT_EQ(replaced.movedAside, At(kFiles[i]) + suffix);
    // Renamed, not copied: the original's attributes and times went along.
    EXPECT_EQ(ContentOf(replaced.movedAside), "old " + std::to_string(i));
    EXPECT_EQ(AttributesOf(replaced.movedAside), before.at(kFiles[i]).attributes);
    EXPECT_EQ(SnapshotFileTimes(destination).at(kFiles[i] + suffix), timesBefore.at(kFiles[i]));
    // The replacement is a new file: nothing of the original's hidden or
    // system attribute passed to it.
    EXPECT_EQ(AttributesOf(replaced.path) & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM), 0u);
  }

  EXPECT_TRUE(UndoExtraction(record));
  EXPECT_EQ(SnapshotTree(destination), before);
  EXPECT_EQ(SnapshotFileTimes(destination), timesBefore);

  ExtractionRecord kept;
  ASSERT_EQ(Extract(&kept), 1);
  EXPECT_EQ(CommitExtraction(kept), std::vector<std::string>{});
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

// A journal that checks, at each line, that the change it names is not made
// yet, and keeps the lines; it refuses the line of one path when told.
class CheckingJournal final : public ExtractionJournal {
 public:
  bool FolderToCreate(const AnsiText& path) override {
    EXPECT_FALSE(PathExists(path)) << path;
    return Line("D " + path, path);
  }
  bool FileToCreate(const AnsiText& path) override {
    EXPECT_FALSE(PathExists(path)) << path;
    return Line("F " + path, path);
  }
  bool FileToMoveAside(const AnsiText& path, const AnsiText& suffix) override {
    EXPECT_TRUE(PathExists(path)) << path;
    return Line("M " + suffix + " " + path, path);
  }
  bool FolderToMoveAside(const AnsiText& path, const AnsiText& suffix) override {
    EXPECT_TRUE(PathExists(path)) << path;
    return Line("R " + suffix + " " + path, path);
  }
  bool NotMade(const AnsiText& path) override { return Line("N " + path, path); }
  bool Flush() override { return Line("flush", {}); }
  bool Committed() override { return Line("C", {}); }
  void Ended() override { lines.push_back("E"); }

  std::vector<std::string> lines;
  std::string refused;  // the path whose lines fail

 private:
  bool Line(const std::string& line, const std::string& path) {
    if (!refused.empty() && path == refused)
      return false;
    lines.push_back(line);
    return true;
  }
};

CheckingJournal& GiveCheckingJournal(ExtractionRecord& record) {
  auto journal = std::make_unique<CheckingJournal>();
  CheckingJournal& kept = *journal;
  record.journal = std::move(journal);
  return kept;
}

// Every change of a walk is in its journal, each line written before its
// change was made (the journal checks that at each line).
TEST_F(ExtractionRecordTest, EveryChangeIsJournaledBeforeItIsMade) {
  const std::string root = scratch / "fresh";
  ArchiveExtractor extractor;
  ExtractionRecord record;
  CheckingJournal& journal = GiveCheckingJournal(record);
  extractor.record = &record;
  ASSERT_EQ(extractor.Extract(archive, root), 1);
  std::vector<std::string> expected;
  for (const std::string& folder : record.createdFolders)
    expected.push_back("D " + folder);
  std::vector<std::string> lines;
  for (const std::string& line : journal.lines) {
    if (line[0] == 'D')
      lines.push_back(line);
  }
  EXPECT_EQ(lines, expected);
  for (const std::string& file : record.createdFiles) {
    EXPECT_EQ(std::count(journal.lines.begin(), journal.lines.end(), "F " + file), 1) << file;
  }

  // Over that tree: the file in the top folder moved aside and the folders
  // below it moved aside whole, each line first, each moved folder made
  // anew after its line.
  ExtractionRecord again;
  CheckingJournal& second = GiveCheckingJournal(again);
  extractor.record = &again;
  ASSERT_EQ(extractor.Extract(archive, root), 1);
  ASSERT_EQ(again.replacedFiles.size(), 1u);
  ASSERT_EQ(again.replacedFolders.size(), 2u);
  std::vector<std::string> moves;
  for (const ReplacedFile& file : again.replacedFiles)
    moves.push_back("M " + file.movedAside.substr(file.path.size()) + " " + file.path);
  for (const ReplacedFolder& folder : again.replacedFolders) {
    const std::string line =
        "R " + folder.movedAside.substr(folder.path.size()) + " " + folder.path;
    const auto moved = std::find(second.lines.begin(), second.lines.end(), line);
    EXPECT_NE(std::find(moved, second.lines.end(), "D " + folder.path), second.lines.end()) << line;
    moves.push_back(line);
  }
  std::vector<std::string> moveLines;
  for (const std::string& line : second.lines) {
    if (line[0] == 'M' || line[0] == 'R')
      moveLines.push_back(line);
  }
  EXPECT_EQ(moveLines, moves);
  const std::vector<std::string> trees = {again.replacedFolders[0].movedAside,
                                          again.replacedFolders[1].movedAside};
  EXPECT_EQ(CommitExtraction(again), trees);
  EXPECT_EQ(second.lines.back(), "C");
}

// A line that cannot be written stops the walk before its change.
TEST_F(ExtractionRecordTest, AJournalLineThatFailsStopsTheWalkBeforeItsChange) {
  MakeEarlierInstallation();
  ASSERT_TRUE(RemoveTree(At("top\\new")));
  const FileTreeSnapshot before = SnapshotTree(destination);
  for (const std::string& refused : {At("top\\new"), At("top\\sub\\b.bin")}) {
    SCOPED_TRACE(refused);
    ExtractionRecord record;
    GiveCheckingJournal(record).refused = refused;
    EXPECT_EQ(Extract(&record), 0);
    EXPECT_FALSE(PathExists(refused) && refused == At("top\\new"));
    EXPECT_EQ(ContentOf(At("top\\sub\\b.bin")), "old 1");
    EXPECT_TRUE(UndoExtraction(record));
    EXPECT_EQ(SnapshotTree(destination), before);
  }
}

// Files that look like moved-aside originals but that no record names are
// the user's: kept or undone, the walk leaves them byte for byte, and never
// takes one as an original. A name equal to the run's own suffix is passed
// over for the next. A leftover the record names (an earlier run's copy
// that a running program kept from being deleted) goes once the run is
// kept, and only then.
TEST_F(ExtractionRecordTest, LookAlikesOfMovedAsideNamesStayTheUsersOnSuccessAndFailure) {
  constexpr std::uint32_t kTag = 0x1234abcd;
  struct Case {
    const char* name;
    bool readOnlyA;        // a.txt read-only: the walk fails at it
    bool folderInCsPlace;  // a folder where c.txt goes: the walk fails there
  };
  const Case cases[] = {
      {"kept", false, false},
      {"failed at the last file", false, true},
      {"failed at a read-only file beside its look-alike", true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(RemoveTree(destination));
    MakeEarlierInstallation();
    const std::string a = At("top\\a.txt");
    const std::string b = At("top\\sub\\b.bin");
    const std::string cFile = At("top\\" + kFolderGbk + "\\c.txt");
    ASSERT_TRUE(WriteWholeFile(a + ".~replaced", "the user's own a.txt.~replaced"));
    ASSERT_TRUE(WriteWholeFile(b + MovedAsideSuffix(kTag), "the user's, by chance the run's name"));
    const std::string leftover = cFile + MovedAsideSuffix(0x0badf00d);
    ASSERT_TRUE(WriteWholeFile(leftover, "an earlier run's copy"));
    if (c.readOnlyA) {
      ASSERT_TRUE(SetFileAttributesA(a.c_str(), FILE_ATTRIBUTE_READONLY));
    }
    if (c.folderInCsPlace) {
      ASSERT_TRUE(DeleteFileA(cFile.c_str()));
      ASSERT_TRUE(CreateDirectoryA(cFile.c_str(), nullptr));
    }
    const FileTreeSnapshot before = SnapshotTree(destination);

    ExtractionRecord record;
    record.asideTag = kTag;
    record.leftovers = {leftover};
    const bool failing = c.readOnlyA || c.folderInCsPlace;
    ASSERT_EQ(Extract(&record), failing ? 0 : 1);
    if (failing) {
      EXPECT_TRUE(UndoExtraction(record));
      EXPECT_EQ(SnapshotTree(destination), before);
    } else {
      EXPECT_EQ(CommitExtraction(record), std::vector<std::string>{});
      FileTreeSnapshot expected = before;
      expected.erase(leftover.substr(destination.size() + 1));
      for (std::size_t i = 0; i < kFiles.size(); ++i)
        expected.at(kFiles[i]) = SnapshotTree(destination).at(kFiles[i]);
      EXPECT_EQ(SnapshotTree(destination), expected);
      EXPECT_EQ(ContentOf(b), "bravo new");
    }
    EXPECT_EQ(ContentOf(a + ".~replaced"), "the user's own a.txt.~replaced");
    EXPECT_EQ(ContentOf(b + MovedAsideSuffix(kTag)), "the user's, by chance the run's name");
    SetFileAttributesA(a.c_str(), FILE_ATTRIBUTE_NORMAL);
  }
}

// A walk that was killed half-way (here: stopped by a held file and never
// settled) leaves its files, a partial one among them, and originals moved
// aside. The next walk starts with that walk's record, as the installer takes
// it over from the journal: the killed walk's files are its own (deleted and
// written again, read-only or not), so its undo goes back to the state
// before the killed walk, and a kept walk leaves no moved-aside copy.
TEST_F(ExtractionRecordTest, AWalkThatTakesOverAKilledWalksRecordUndoesItOrKeepsIt) {
  for (const bool kept : {false, true}) {
    SCOPED_TRACE(kept ? "kept" : "undone");
    ASSERT_TRUE(RemoveTree(destination));
    MakeEarlierInstallation();
    ASSERT_TRUE(RemoveTree(At("top\\new")));
    const FileTreeSnapshot before = SnapshotTree(destination);
    ExtractionRecord killed;
    {
      HANDLE held = CreateFileA(At("top\\sub\\b.bin").c_str(), GENERIC_READ, 0, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
      ASSERT_NE(held, INVALID_HANDLE_VALUE);
      EXPECT_EQ(Extract(&killed), 0);
      CloseHandle(held);
    }
    ASSERT_EQ(killed.replacedFiles.size(), 1u);
    // The killed walk's file, cut short and read-only as an earlier
    // installer created it.
    ASSERT_TRUE(WriteWholeFile(At("top\\a.txt"), "alp"));
    ASSERT_TRUE(SetFileAttributesA(At("top\\a.txt").c_str(), FILE_ATTRIBUTE_READONLY));

    ExtractionRecord next;
    next.createdFolders = killed.createdFolders;
    next.createdFiles = killed.createdFiles;
    next.replacedFiles = killed.replacedFiles;
    ASSERT_EQ(Extract(&next), 1);
    EXPECT_EQ(ContentOf(At("top\\a.txt")), "alpha new");
    // Nothing of the killed walk's recorded twice.
    EXPECT_EQ(next.replacedFiles.size(), kFiles.size());
    if (kept) {
      EXPECT_EQ(CommitExtraction(next), std::vector<std::string>{});
      EXPECT_EQ(MovedAsideNames(destination), std::vector<std::string>{});
    } else {
      EXPECT_TRUE(UndoExtraction(next));
      EXPECT_EQ(SnapshotTree(destination), before);
    }
  }
}

// A link below the top folder (here a Unix link to a folder outside, which
// Wine shows as a reparse point) is never passed: the walk fails at the
// first file below it, nothing where it points is moved, deleted or
// written, and the undo leaves the destination as it was. The top folder
// itself may be a link.
TEST_F(ExtractionRecordTest, NothingIsWrittenMovedOrDeletedThroughALinkBelowTheTopFolder) {
  MakeEarlierInstallation();
  const std::string outside = scratch / "outside";
  ASSERT_TRUE(CreateDirectoryA(outside.c_str(), nullptr));
  ASSERT_TRUE(WriteWholeFile(outside + "\\b.bin", "outside's own"));
  ASSERT_TRUE(RemoveTree(At("top\\sub")));
  {
    const ScopedUnixLink link(UnixPathOf(Wide(outside)), UnixPathOf(Wide(At("top"))) + "/sub",
                              Wide(At("top\\sub")));
    ASSERT_TRUE(link.Made());
    ASSERT_NE(AttributesOf(At("top\\sub")) & FILE_ATTRIBUTE_REPARSE_POINT, 0u);
    const FileTreeSnapshot outsideBefore = SnapshotTree(outside);
    ExtractionRecord record;
    EXPECT_EQ(Extract(&record), 0);
    EXPECT_EQ(SnapshotTree(outside), outsideBefore);
    EXPECT_TRUE(UndoExtraction(record));
    EXPECT_EQ(SnapshotTree(outside), outsideBefore);
    EXPECT_EQ(ContentOf(At("top\\a.txt")), "old 0");
  }
  ASSERT_TRUE(RemoveTree(destination));

  // The destination's top folder "top" a link to a folder elsewhere.
  const std::string realTop = scratch / "real-top";
  ASSERT_TRUE(CreateDirectoryA(realTop.c_str(), nullptr));
  ASSERT_TRUE(CreateDirectoryA(destination.c_str(), nullptr));
  const ScopedUnixLink top(UnixPathOf(Wide(realTop)), UnixPathOf(Wide(destination)) + "/top",
                           Wide(At("top")));
  ASSERT_TRUE(top.Made());
  ExtractionRecord record;
  EXPECT_EQ(Extract(&record), 1);
  EXPECT_EQ(ContentOf(realTop + "\\sub\\b.bin"), "bravo new");
  EXPECT_TRUE(UndoExtraction(record));
  EXPECT_EQ(NamesIn(realTop), std::vector<std::string>{});
}

// A file is created writable and gets the archive's read-only attribute
// only once whole, so a walk ended inside it leaves no read-only part.
TEST_F(ExtractionRecordTest, AFileIsWritableUntilItsDataIsWhole) {
  const std::string large = scratch / "large.zip";
  ZipFixtureEntry entry = File("top/large.bin", std::string(200000, 'x'));
  entry.externalAttributes = 0x21;  // read-only, archive
  ASSERT_TRUE(WriteFixtureFile(large, BuildZip({entry}).bytes));
  static std::string target;
  static int ticks;
  static int readOnlyTicks;
  target = At("top\\large.bin");
  ticks = 0;
  readOnlyTicks = 0;
  ArchiveExtractor extractor;
  extractor.chunkHandler = [](ArchiveExtractor&) {
    ++ticks;
    if ((AttributesOf(target) & FILE_ATTRIBUTE_READONLY) != 0)
      ++readOnlyTicks;
  };
  ASSERT_EQ(extractor.Extract(large, destination), 1);
  EXPECT_GT(ticks, 1);
  EXPECT_EQ(readOnlyTicks, 0);
  EXPECT_EQ(AttributesOf(target) &
                (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM),
            0u);
}

// An undo in which one step fails goes on with every other step. In each
// of its phases the middle one of three items cannot be undone (a
// replacement or a created file held open without delete sharing, a
// created folder or the new folder of a moved-aside one holding another
// program's file): that item stays as the undo found it, and the other
// two, with every item of the other phases, are as before the extraction.
TEST_F(ExtractionRecordTest, AStepThatFailsStopsNoOtherStepOfTheUndo) {
  struct Case {
    const char* name;
    const char* failing;  // the item whose undo fails, a name in the destination
    bool heldOpen;        // failing is a file held open; else a folder given a file
    bool whole;           // the undo's answer
  };
  const Case cases[] = {
      {"a replacement in use", "replaced1", true, false},
      {"a created file in use", "created1", true, false},
      {"a created folder holding a file", "folder1", false, true},
      {"a moved-aside folder's new folder holding a file", "moved1", false, false},
  };
  const std::string suffix = MovedAsideSuffix(0x00c0ffee);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(RemoveTree(destination));
    ASSERT_TRUE(CreateDirectoryA(destination.c_str(), nullptr));
    for (const std::string n : {"0", "1", "2"}) {
      ASSERT_TRUE(WriteWholeFile(At("replaced" + n), "old " + n));
      ASSERT_TRUE(CreateDirectoryA(At("moved" + n).c_str(), nullptr));
      ASSERT_TRUE(WriteWholeFile(At("moved" + n + "\\kept.txt"), "old " + n));
    }
    const FileTreeSnapshot before = SnapshotTree(destination);
    // The changes of an extraction, made and recorded as its walk makes them.
    ExtractionRecord record;
    for (const std::string n : {"0", "1", "2"}) {
      const std::string replaced = At("replaced" + n);
      ASSERT_TRUE(MoveFileA(replaced.c_str(), (replaced + suffix).c_str()));
      ASSERT_TRUE(WriteWholeFile(replaced, "new " + n));
      record.replacedFiles.push_back({replaced, replaced + suffix});
      ASSERT_TRUE(WriteWholeFile(At("created" + n), "new " + n));
      record.createdFiles.push_back(At("created" + n));
      ASSERT_TRUE(CreateDirectoryA(At("folder" + n).c_str(), nullptr));
      record.createdFolders.push_back(At("folder" + n));
    }
    for (const std::string n : {"0", "1", "2"}) {
      const std::string moved = At("moved" + n);
      ASSERT_TRUE(MoveFileA(moved.c_str(), (moved + suffix).c_str()));
      ASSERT_TRUE(CreateDirectoryA(moved.c_str(), nullptr));
      record.replacedFolders.push_back({moved, moved + suffix});
      record.createdFolders.push_back(moved);
    }
    UniqueHandle held;
    if (c.heldOpen) {
      held.Reset(CreateFileA(At(c.failing).c_str(), GENERIC_READ,
                             FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                             FILE_ATTRIBUTE_NORMAL, nullptr));
      ASSERT_TRUE(held.Valid());
    } else {
      ASSERT_TRUE(WriteWholeFile(At(std::string(c.failing) + "\\other.txt"), "another's"));
    }
    const FileTreeSnapshot found = SnapshotTree(destination);

    EXPECT_EQ(UndoExtraction(record), c.whole);
    held.Reset();
    FileTreeSnapshot expected;
    const auto failing = [&](const std::string& path) { return path.starts_with(c.failing); };
    for (const auto& [path, entry] : before) {
      if (!failing(path))
        expected.emplace(path, entry);
    }
    for (const auto& [path, entry] : found) {
      if (failing(path))
        expected.emplace(path, entry);
    }
    EXPECT_EQ(SnapshotTree(destination), expected);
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
  EXPECT_EQ(CommitExtraction(kept), std::vector<std::string>{});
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

// Over an earlier installation whose folders below the top folder hold
// only the archive's own files, each such folder is moved aside whole (its
// tree waits under the run's suffix, listed in replacedFolders) and made
// anew; a folder with anything else in it goes file by file with today's
// answers. The undo puts every tree back; the commit leaves the moved trees
// to be deleted after the run, as leftovers.
TEST_F(ExtractionRecordTest, AFolderWhoseTreeIsTheArchivesOwnIsMovedAsideWhole) {
  const std::string sub = At("top\\sub");
  const std::string gbk = At("top\\" + kFolderGbk);
  struct Case {
    const char* name;
    void (*change)(const std::string& sub, const std::string& outside);
    std::int32_t result;
    std::vector<std::string> moved;
    bool link = false;  // a Unix link in sub to a folder outside
  };
  const Case cases[] = {
      {"the archive's own", [](const std::string&, const std::string&) {}, 1, {sub, gbk}},
      {"a file of the user's",
       [](const std::string& folder, const std::string&) {
         ASSERT_TRUE(WriteWholeFile(folder + "\\mine.txt", "the user's"));
       },
       1,
       {gbk}},
      {"a folder of the user's",
       [](const std::string& folder, const std::string&) {
         ASSERT_TRUE(CreateDirectoryA((folder + "\\mine").c_str(), nullptr));
       },
       1,
       {gbk}},
      {"a read-only file",
       [](const std::string& folder, const std::string&) {
         ASSERT_TRUE(SetFileAttributesA((folder + "\\b.bin").c_str(), FILE_ATTRIBUTE_READONLY));
       },
       0,
       {}},
      {"a link to a folder elsewhere",
       [](const std::string&, const std::string&) {},
       1,
       {gbk},
       true},
  };
  const std::string outside = scratch / "outside";
  ASSERT_TRUE(CreateDirectoryA(outside.c_str(), nullptr));
  ASSERT_TRUE(WriteWholeFile(outside + "\\b.bin", "outside's own"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(RemoveTree(destination));
    MakeEarlierInstallation(false);
    c.change(sub, outside);
    std::optional<ScopedUnixLink> link;
    if (c.link) {
      link.emplace(UnixPathOf(Wide(outside)), UnixPathOf(Wide(sub)) + "/elsewhere",
                   Wide(sub + "\\elsewhere"));
      ASSERT_TRUE(link->Made());
    }
    const FileTreeSnapshot before = SnapshotTree(destination);
    const FileTreeSnapshot outsideBefore = SnapshotTree(outside);

    ExtractionRecord record;
    ASSERT_EQ(Extract(&record), c.result);
    std::vector<std::string> moved;
    for (const ReplacedFolder& folder : record.replacedFolders) {
      moved.push_back(folder.path);
      EXPECT_EQ(folder.movedAside, folder.path + MovedAsideSuffix(record.asideTag));
      // Made anew, so every file in it was created where none was.
      EXPECT_NE(std::find(record.createdFolders.begin(), record.createdFolders.end(), folder.path),
                record.createdFolders.end());
    }
    EXPECT_EQ(moved, c.moved);
    if (c.result == 0)
      EXPECT_EQ(record.failureError, static_cast<std::uint32_t>(ERROR_ACCESS_DENIED));
    if (c.result == 1) {
      EXPECT_EQ(ContentOf(At("top\\sub\\b.bin")), "bravo new");
      EXPECT_EQ(ContentOf(At("top\\" + kFolderGbk + "\\c.txt")), "charlie new");
      for (const ReplacedFolder& folder : record.replacedFolders)
        EXPECT_TRUE(PathExists(folder.movedAside));
    }
    EXPECT_TRUE(UndoExtraction(record));
    EXPECT_EQ(SnapshotTree(destination), before);
    EXPECT_EQ(SnapshotTree(outside), outsideBefore);
    SetFileAttributesA((sub + "\\b.bin").c_str(), FILE_ATTRIBUTE_NORMAL);
  }
}

// The folder's moved-aside name taken (by a file of the user's): the next
// tag is tried, the journal told and flushed first (what survives a machine
// switched off then counts the attempt); the user's file stays as it was.
TEST_F(ExtractionRecordTest, AFolderWhoseMovedAsideNameIsTakenTakesTheNextOne) {
  constexpr std::uint32_t kTag = 0x00c0ffee;
  MakeEarlierInstallation(false);
  const std::string sub = At("top\\sub");
  ASSERT_TRUE(WriteWholeFile(sub + MovedAsideSuffix(kTag), "the user's"));
  const FileTreeSnapshot before = SnapshotTree(destination);
  ExtractionRecord record;
  record.asideTag = kTag;
  CheckingJournal& journal = GiveCheckingJournal(record);
  ASSERT_EQ(Extract(&record), 1);
  ASSERT_EQ(record.replacedFolders.size(), 2u);
  EXPECT_EQ(record.replacedFolders[0].movedAside, sub + MovedAsideSuffix(kTag + 1));
  const auto first = std::find(journal.lines.begin(), journal.lines.end(),
                               "R " + MovedAsideSuffix(kTag) + " " + sub);
  ASSERT_NE(first, journal.lines.end());
  ASSERT_GE(journal.lines.end() - first, 4);
  EXPECT_EQ(first[1], "N " + sub);
  EXPECT_EQ(first[2], "flush");
  EXPECT_EQ(first[3], "R " + MovedAsideSuffix(kTag + 1) + " " + sub);
  EXPECT_EQ(std::count(journal.lines.begin(), journal.lines.end(), "flush"), 1);
  EXPECT_EQ(ContentOf(sub + MovedAsideSuffix(kTag)), "the user's");
  EXPECT_TRUE(UndoExtraction(record));
  EXPECT_EQ(SnapshotTree(destination), before);
}

// The commit deletes no moved tree: they are its leftovers. The next
// commit deletes them whole; one that is gone already counts as deleted;
// one with a link inside stays, and where the link points is not touched.
TEST_F(ExtractionRecordTest, MovedTreesAreLeftoversThatTheNextCommitDeletesWhole) {
  MakeEarlierInstallation(false);
  ExtractionRecord record;
  ASSERT_EQ(Extract(&record), 1);
  ASSERT_EQ(record.replacedFolders.size(), 2u);
  const std::vector<std::string> left = CommitExtraction(record);
  const std::vector<std::string> trees = {record.replacedFolders[0].movedAside,
                                          record.replacedFolders[1].movedAside};
  EXPECT_EQ(left, trees);
  EXPECT_TRUE(PathExists(trees[0] + "\\b.bin"));

  const std::string outside = scratch / "outside";
  ASSERT_TRUE(CreateDirectoryA(outside.c_str(), nullptr));
  ASSERT_TRUE(WriteWholeFile(outside + "\\kept.txt", "outside's own"));
  const ScopedUnixLink link(UnixPathOf(Wide(outside)), UnixPathOf(Wide(trees[1])) + "/link",
                            Wide(trees[1] + "\\link"));
  ASSERT_TRUE(link.Made());
  ExtractionRecord next;
  next.leftovers = {trees[0], trees[1], At("top\\gone.~replaced-00000001")};
  ASSERT_EQ(Extract(&next), 1);
  const std::vector<std::string> stays = CommitExtraction(next);
  EXPECT_FALSE(PathExists(trees[0])) << testing::PrintToString(stays);
  EXPECT_NE(std::find(stays.begin(), stays.end(), trees[1]), stays.end());
  EXPECT_EQ(std::count(stays.begin(), stays.end(), At("top\\gone.~replaced-00000001")), 0);
  EXPECT_EQ(ContentOf(outside + "\\kept.txt"), "outside's own");
}

// A product file that is a link to a user's file outside (a Unix link,
// which Wine shows as a plain file): the walk fails at it and names it,
// nothing is moved, and the undo leaves the link and the user's file
// byte for byte. A recorded leftover that is such a link is found before
// the commit and left by it.
TEST_F(ExtractionRecordTest, AProductFileOrALeftoverThatIsALinkIsNeverMovedOrDeleted) {
  MakeEarlierInstallation();
  const std::string outside = scratch / "outside";
  ASSERT_TRUE(CreateDirectoryA(outside.c_str(), nullptr));
  const std::string users = outside + "\\users.txt";
  ASSERT_TRUE(WriteWholeFile(users, "the user's own, outside"));
  const std::string a = At("top\\a.txt");
  ASSERT_TRUE(DeleteFileA(a.c_str()));
  {
    const ScopedUnixLink link(UnixPathOf(Wide(users)), UnixPathOf(Wide(a)), Wide(a));
    ASSERT_TRUE(link.Made());
    ExtractionRecord record;
    EXPECT_EQ(Extract(&record), 0);
    EXPECT_EQ(record.failureError, static_cast<std::uint32_t>(ERROR_ACCESS_DENIED));
    EXPECT_EQ(record.linkMet, a);
    EXPECT_TRUE(record.replacedFiles.empty());
    EXPECT_TRUE(UndoExtraction(record));
    EXPECT_EQ(NamesIn(outside), std::vector<std::string>{"users.txt"});
    EXPECT_EQ(ContentOf(users), "the user's own, outside");
    EXPECT_EQ(ContentOf(a), "the user's own, outside");
  }
  ASSERT_FALSE(PathExists(a));
  ASSERT_TRUE(WriteWholeFile(a, "old 0"));

  // The run's own file a link by the time it is written again (taken over
  // from a killed run), or its replacement or its moved-aside original one
  // by the time it is undone: left, the undo not whole, the other file as
  // it was.
  enum class Linked { kWrittenAgain, kReplacement, kOriginal };
  for (const Linked linked : {Linked::kWrittenAgain, Linked::kReplacement, Linked::kOriginal}) {
    SCOPED_TRACE(static_cast<int>(linked));
    ExtractionRecord record;
    std::string at = a;
    if (linked == Linked::kWrittenAgain) {
      record.createdFiles = {a};
    } else {
      ASSERT_EQ(Extract(&record), 1);
      ASSERT_FALSE(record.replacedFiles.empty());
      if (linked == Linked::kOriginal)
        at = record.replacedFiles[0].movedAside;
    }
    ASSERT_TRUE(DeleteFileA(at.c_str()));
    {
      const ScopedUnixLink link(UnixPathOf(Wide(users)), UnixPathOf(Wide(at)), Wide(at));
      ASSERT_TRUE(link.Made());
      if (linked == Linked::kWrittenAgain) {
        EXPECT_EQ(Extract(&record), 0);
        EXPECT_EQ(record.linkMet, a);
      } else {
        EXPECT_FALSE(UndoExtraction(record));
      }
      EXPECT_EQ(ContentOf(users), "the user's own, outside");
      if (linked == Linked::kOriginal)
        EXPECT_EQ(ContentOf(a), "alpha new");
    }
    ASSERT_TRUE(RemoveTree(destination));
    MakeEarlierInstallation();
  }

  const std::string leftover = At("top\\a.txt") + MovedAsideSuffix(0x0badf00d);
  const ScopedUnixLink link(UnixPathOf(Wide(users)), UnixPathOf(Wide(leftover)), Wide(leftover));
  ASSERT_TRUE(link.Made());
  ExtractionRecord record;
  record.leftovers = {leftover};
  ASSERT_EQ(Extract(&record), 1);
  EXPECT_EQ(LeftoverBehindLink(record), leftover);
  EXPECT_EQ(CommitExtraction(record), std::vector<std::string>{leftover});
  EXPECT_EQ(ContentOf(users), "the user's own, outside");
}

// A folder the record names that is a link by the time the undo comes: the
// moved-aside name of a folder moved whole, a folder above it below the top
// folder, or a created folder (the top folder itself among them). The undo
// leaves the link; the folder it leads to (the user's, outside the product
// folder or inside it) is neither renamed into the product folder or
// anywhere nor removed, and stays byte for byte. A folder that could not go
// back makes the undo not whole.
TEST_F(ExtractionRecordTest, AnUndoNeverRenamesOrRemovesAFolderThroughALink) {
  const std::string aside = MovedAsideSuffix(0x0badf00d);
  const std::string product = At("Norvane");
  const std::string outside = scratch / "users";
  struct Case {
    const char* name;
    std::string users;                     // the user's folder the link leads to
    std::vector<std::string> usersFiles;   // relative to users; "\" last: an empty folder
    std::string link;                      // relative to the destination
    std::vector<std::string> created;      // the record's createdFolders, relative
    std::vector<ReplacedFolder> replaced;  // the record's replacedFolders, relative
    std::vector<std::string> made;         // the folders that stand, relative, made first
    std::optional<bool> whole;             // the undo's answer, where it is fixed
    std::vector<std::string> besideLink;   // the names in the link's folder afterwards
  };
  const Case cases[] = {
      {"a moved-aside name that leads outside",
       outside,
       {"a.txt", "sub\\b.txt"},
       "Norvane\\bin" + aside,
       {"Norvane\\bin"},
       {{"Norvane\\bin", "Norvane\\bin" + aside}},
       {"Norvane\\bin"},
       false,
       {"bin" + aside}},
      {"a moved-aside name that leads into the product folder",
       product + "\\data",
       {"a.txt", "sub\\b.txt"},
       "Norvane\\bin" + aside,
       {"Norvane\\bin"},
       {{"Norvane\\bin", "Norvane\\bin" + aside}},
       {"Norvane\\bin"},
       false,
       {"bin" + aside, "data"}},
      {"a folder above the moved-aside name",
       outside,
       {"bin" + aside + "\\a.txt", "bin" + aside + "\\sub\\b.txt"},
       "Norvane\\lib",
       {"Norvane\\lib\\bin"},
       {{"Norvane\\lib\\bin", "Norvane\\lib\\bin" + aside}},
       {},
       false,
       {"lib"}},
      {"a created folder", outside, {}, "Norvane\\bin", {"Norvane\\bin"}, {}, {}, {}, {"bin"}},
      {"a created folder above a created folder",
       outside,
       {"bin\\"},
       "Norvane\\lib",
       {"Norvane\\lib", "Norvane\\lib\\bin"},
       {},
       {},
       {},
       {"lib"}},
      {"the top folder, created", outside, {}, "Norvane", {"Norvane"}, {}, {}, {}, {"Norvane"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(RemoveTree(destination));
    ASSERT_TRUE(RemoveTree(outside));
    ASSERT_TRUE(CreateDirectoryA(destination.c_str(), nullptr));
    if (c.link != "Norvane")
      ASSERT_TRUE(CreateDirectoryA(product.c_str(), nullptr));
    ASSERT_TRUE(CreateDirectoryA(c.users.c_str(), nullptr));
    for (const std::string& file : c.usersFiles) {
      const std::string path = c.users + "\\" + file;
      for (std::size_t slash = path.find('\\', c.users.size() + 1); slash != std::string::npos;
           slash = path.find('\\', slash + 1))
        CreateDirectoryA(path.substr(0, slash).c_str(), nullptr);
      if (file.back() != '\\')
        ASSERT_TRUE(WriteWholeFile(path, "the user's " + file));
    }
    for (const std::string& folder : c.made)
      ASSERT_TRUE(CreateDirectoryA(At(folder).c_str(), nullptr));
    const std::string link = At(c.link);
    const std::size_t slash = link.rfind('\\');
    const ScopedUnixLink made(
        UnixPathOf(Wide(c.users)),
        UnixPathOf(Wide(link.substr(0, slash))) + "/" + link.substr(slash + 1), Wide(link));
    ASSERT_TRUE(made.Made());
    ASSERT_TRUE(IsLinkAttributes(AttributesOf(link)));
    const FileTreeSnapshot usersBefore = SnapshotTree(c.users);

    ExtractionRecord record;
    record.destination = destination;
    for (const std::string& folder : c.created)
      record.createdFolders.push_back(At(folder));
    for (const ReplacedFolder& folder : c.replaced)
      record.replacedFolders.push_back({At(folder.path), At(folder.movedAside)});
    const bool whole = UndoExtraction(record);
    if (c.whole)
      EXPECT_EQ(whole, *c.whole);
    EXPECT_TRUE(IsLinkAttributes(AttributesOf(link)));
    const DWORD users = AttributesOf(c.users);
    EXPECT_TRUE(users != INVALID_FILE_ATTRIBUTES && (users & FILE_ATTRIBUTE_DIRECTORY) != 0);
    EXPECT_EQ(SnapshotTree(c.users), usersBefore);
    EXPECT_EQ(NamesIn(link.substr(0, slash)), c.besideLink);
  }
}

// What came into a tree after it was surveyed is not the product's: a file
// written into a covered folder while a large file before it is written
// keeps that folder from being moved (the tree is looked at again right
// before the move), and a file found in a moved-aside tree when it is
// deleted is given back into the new tree, under its own name or, where a
// file stands there, beside it.
TEST_F(ExtractionRecordTest, WhatCameIntoAMovedTreeIsGivenBackNotDeleted) {
  const std::string large = scratch / "large.zip";
  ASSERT_TRUE(WriteFixtureFile(
      large, BuildZip({Directory("top/"), File("top/p/big.bin", std::string(300000, 'b')),
                       File("top/p/sub/c.txt", "charlie"), File("top/p/sub/deep/d.txt", "delta")})
                 .bytes));
  ASSERT_EQ(Extract(nullptr, large), 1);
  ASSERT_TRUE(WriteWholeFile(At("top\\p\\mine.txt"), "the user's, keeps p from moving"));
  static std::string lateFile;
  static bool written;
  lateFile = At("top\\p\\sub\\late.txt");
  written = false;
  ArchiveExtractor extractor;
  extractor.chunkHandler = [](ArchiveExtractor&) {
    if (!written)
      written = WriteWholeFile(lateFile, "written while big.bin was");
  };
  ExtractionRecord record;
  extractor.record = &record;
  ASSERT_EQ(extractor.Extract(large, destination), 1);
  ASSERT_TRUE(written);
  // sub went file by file; only its folder deep, looked at then, moved whole.
  ASSERT_EQ(record.replacedFolders.size(), 1u);
  EXPECT_EQ(record.replacedFolders[0].path, At("top\\p\\sub\\deep"));
  EXPECT_EQ(CommitExtraction(record),
            std::vector<std::string>{record.replacedFolders[0].movedAside});
  EXPECT_EQ(ContentOf(lateFile), "written while big.bin was");
  ASSERT_TRUE(DeleteFileA(lateFile.c_str()));
  ASSERT_TRUE(RemoveTree(record.replacedFolders[0].movedAside));

  // Moved whole this time; then files come into the moved-aside tree.
  ExtractionRecord moved;
  ASSERT_EQ(Extract(&moved, large), 1);
  ASSERT_EQ(moved.replacedFolders.size(), 1u);
  const std::string aside = moved.replacedFolders[0].movedAside;
  EXPECT_EQ(moved.replacedFolders[0].path, At("top\\p\\sub"));
  EXPECT_EQ(CommitExtraction(moved), std::vector<std::string>{aside});
  ASSERT_TRUE(WriteWholeFile(aside + "\\late.txt", "late"));
  ASSERT_TRUE(CreateDirectoryA((aside + "\\new").c_str(), nullptr));
  ASSERT_TRUE(WriteWholeFile(aside + "\\new\\n.txt", "in a folder of its own"));
  ASSERT_TRUE(WriteWholeFile(aside + "\\deep\\taken.txt", "the one in the old tree"));
  ASSERT_TRUE(WriteWholeFile(At("top\\p\\sub\\deep\\taken.txt"), "the one in the new tree"));

  ExtractionRecord next;
  next.leftovers = {aside};
  ASSERT_EQ(Extract(&next, large), 1);
  const std::vector<std::string> left = CommitExtraction(next);
  EXPECT_EQ(std::count(left.begin(), left.end(), aside), 0) << testing::PrintToString(left);
  EXPECT_FALSE(PathExists(aside));
  EXPECT_EQ(ContentOf(At("top\\p\\sub\\late.txt")), "late");
  EXPECT_EQ(ContentOf(At("top\\p\\sub\\new\\n.txt")), "in a folder of its own");
  EXPECT_EQ(ContentOf(At("top\\p\\sub\\deep\\taken.txt")), "the one in the new tree");
  EXPECT_EQ(ContentOf(At("top\\p\\sub\\deep\\taken (2).txt")), "the one in the old tree");
  std::vector<GivenBackFile> expected = {
      {aside + "\\late.txt", At("top\\p\\sub\\late.txt"), false},
      {aside + "\\deep\\taken.txt", At("top\\p\\sub\\deep\\taken (2).txt"), true},
      {aside + "\\new\\n.txt", At("top\\p\\sub\\new\\n.txt"), false},
  };
  std::vector<GivenBackFile> given = next.givenBack;
  const auto byFrom = [](const GivenBackFile& x, const GivenBackFile& y) { return x.from < y.from; };
  std::sort(given.begin(), given.end(), byFrom);
  std::sort(expected.begin(), expected.end(), byFrom);
  EXPECT_EQ(given, expected);
  EXPECT_EQ(ContentOf(At("top\\p\\sub\\c.txt")), "charlie");
}

}  // namespace
