// A reinstallation over an earlier installation whose record says what it
// wrote: a file already right is kept where it is (neither moved aside nor
// written), anything else is written as before, and an undo leaves every
// file as it was either way.
#include <windows.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "extraction/AlreadyRight.h"
#include "extraction/ArchiveExtractor.h"
#include "extraction/ExtractionRecord.h"
#include "tests/extraction/ExtractionRun.h"
#include "tests/support/FileTree.h"
#include "tests/support/UnixLink.h"
#include "tests/support/ZipFixture.h"
#include "text/MovedAsideName.h"
#include "text/PathCompare.h"
#include "text/TextConversion.h"
#include "win/FileIdentity.h"
#include "win/UniqueHandle.h"

namespace {

constexpr std::uint64_t kTime = 0x01D0000000000000ULL;

// The rule alone: what the record says, the entry, the listing.
TEST(AlreadyRight, TakesAFileAsRightOnlyWhenAllThreeAgree) {
  const InstalledFile recorded{100, kTime, 0xC0FFEE00, true};
  const EntryContent entry{100, 0xC0FFEE00};
  const FolderChild listed{L"a.dll", FILE_ATTRIBUTE_ARCHIVE, 100, kTime};
  struct Case {
    const char* what;
    InstalledFile recorded;
    EntryContent entry;
    FolderChild listed;
    bool right;
  };
  const auto withAttributes = [&](DWORD attributes) {
    FolderChild child = listed;
    child.attributes = attributes;
    return child;
  };
  const Case cases[] = {
      {"the same file", recorded, entry, listed, true},
      {"normal attributes", recorded, entry, withAttributes(FILE_ATTRIBUTE_NORMAL), true},
      {"hidden", recorded, entry, withAttributes(FILE_ATTRIBUTE_HIDDEN), true},
      {"another time on disk",
       recorded,
       entry,
       {L"a.dll", FILE_ATTRIBUTE_ARCHIVE, 100, kTime + 1},
       false},
      {"another size on disk",
       recorded,
       entry,
       {L"a.dll", FILE_ATTRIBUTE_ARCHIVE, 101, kTime},
       false},
      {"read-only", recorded, entry, withAttributes(FILE_ATTRIBUTE_READONLY), false},
      {"a folder", recorded, entry, withAttributes(FILE_ATTRIBUTE_DIRECTORY), false},
      {"a link", recorded, entry, withAttributes(FILE_ATTRIBUTE_REPARSE_POINT), false},
      {"another entry CRC", recorded, {100, 0xC0FFEE01}, listed, false},
      {"another entry size", recorded, {99, 0xC0FFEE00}, listed, false},
      {"a record of an earlier form", {100, kTime, 0xC0FFEE00, false}, entry, listed, false},
      {"recorded and listed alike, not the entry",
       {99, kTime, 0xC0FFEE00, true},
       entry,
       {L"a.dll", FILE_ATTRIBUTE_ARCHIVE, 99, kTime},
       false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(AlreadyRight(c.recorded, c.entry, c.listed), c.right) << c.what;
}

ZipFixtureEntry Directory(const std::string& name) {
  return {.name = name, .externalAttributes = 0x10};
}

ZipFixtureEntry File(const std::string& name, const std::string& text) {
  return {.name = name, .data = FixtureBytes(text), .method = 8, .externalAttributes = 0x20};
}

// The file every case looks at, and the archive's other files.
const std::string kTarget = "top\\sub\\b.bin";

std::vector<ZipFixtureEntry> Product(const std::string& targetText = "bravo new") {
  return {Directory("top/"), File("top/a.txt", "alpha new"), Directory("top/sub/"),
          File("top/sub/b.bin", targetText), File("top/sub/c.txt", "charlie new")};
}

std::wstring Wide(const std::string& gbk) {
  return GbkToWideString(gbk);
}

std::string ContentOf(const std::string& path) {
  const ByteBlock bytes = ReadWholeFile(path);
  return std::string(bytes.begin(), bytes.end());
}

// Other bytes of the same size in the file at path ("bravo new"), its time
// put back: only the content tells.
void OtherBytesAtTheSameSizeAndTime(const std::string& path) {
  WIN32_FILE_ATTRIBUTE_DATA data{};
  ASSERT_TRUE(GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data));
  ASSERT_TRUE(WriteWholeFile(path, "BRAVO NEW"));
  const UniqueHandle file(
      CreateFileA(path.c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr, OPEN_EXISTING, 0, nullptr));
  ASSERT_TRUE(SetFileTime(file.Get(), nullptr, nullptr, &data.ftLastWriteTime));
}

class KeptFilesTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(WriteFixtureFile(archive, BuildZip(Product()).bytes));
    ExtractionRecord first;
    ArchiveExtractor extractor;
    extractor.record = &first;
    ASSERT_EQ(extractor.Extract(archive, destination), 1);
    CommitExtraction(first);
    // What the installation's record keeps of each file it wrote.
    for (const AnsiText& file : first.createdFiles) {
      WIN32_FILE_ATTRIBUTE_DATA data{};
      ASSERT_TRUE(GetFileAttributesExA(file.c_str(), GetFileExInfoStandard, &data));
      const std::wstring key = PathKey(file);
      ASSERT_EQ(first.entryChecks.count(key), 1u) << file;
      installed[key] = {(static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow,
                        (static_cast<std::uint64_t>(data.ftLastWriteTime.dwHighDateTime) << 32) |
                            data.ftLastWriteTime.dwLowDateTime,
                        first.entryChecks.at(key), true};
    }
    ASSERT_EQ(installed.size(), 3u);
  }

  std::string At(const std::string& relative) const { return destination + "\\" + relative; }

  ScratchDirectory scratch{"kept-scratch"};
  const std::string archive = scratch / "product.zip";
  const std::string destination = scratch / "dest";
  InstalledFiles installed;
};

// Each case changes the earlier installation (or what its record says, or
// the archive), reinstalls with a record and looks at the target file; the
// undo then gives back the tree as it was before the reinstallation.
TEST_F(KeptFilesTest, AReinstallationKeepsExactlyTheFilesAlreadyRight) {
  struct Case {
    const char* what;
    std::function<void(const std::string& target)> prepare;
    std::function<void(InstalledFiles&)> recordSays;
    bool repair;
    std::string archiveText;  // the target's entry
    std::int32_t answer;
    bool kept;
  };
  const std::wstring targetKey = PathKey(At(kTarget));
  const auto none = [](const std::string&) {};
  const auto asRecorded = [](InstalledFiles&) {};
  const auto earlierForm = [](InstalledFiles& files) {
    for (auto& [key, file] : files)
      file.stamped = false;
  };
  const auto sameSizeAndTime = &OtherBytesAtTheSameSizeAndTime;
  const Case cases[] = {
      {"the same file", none, asRecorded, false, "bravo new", 1, true},
      {"another time",
       [](const std::string& target) { ASSERT_TRUE(SetTimesOf(target, DistinctFileTimes())); },
       asRecorded, false, "bravo new", 1, false},
      {"another size",
       [](const std::string& target) { ASSERT_TRUE(WriteWholeFile(target, "bravo")); }, asRecorded,
       false, "bravo new", 1, false},
      {"other bytes at the recorded size and time", sameSizeAndTime, asRecorded, false, "bravo new",
       1, true},
      {"the same, repaired", sameSizeAndTime, asRecorded, true, "bravo new", 1, false},
      {"the same file, repaired", none, asRecorded, true, "bravo new", 1, true},
      // Written as before: a read-only file fails the reinstallation.
      {"a read-only file",
       [](const std::string& target) {
         ASSERT_TRUE(SetFileAttributesA(target.c_str(), FILE_ATTRIBUTE_READONLY));
       },
       asRecorded, false, "bravo new", 0, false},
      {"a file the record does not know", none,
       [&](InstalledFiles& files) { files.erase(targetKey); }, false, "bravo new", 1, false},
      {"a record of an earlier form", none, earlierForm, false, "bravo new", 1, false},
      {"a record of an earlier form, repaired", none, earlierForm, true, "bravo new", 1, true},
      {"another entry of the same size", none, asRecorded, false, "bravo NEW", 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.prepare(At(kTarget));
    ASSERT_TRUE(WriteFixtureFile(archive, BuildZip(Product(c.archiveText)).bytes));
    const FileTreeSnapshot before = SnapshotTree(destination);
    const std::optional<FileIdentity> identity = IdentityOfPath(Wide(At(kTarget)));
    ASSERT_TRUE(identity.has_value());

    ExtractionRecord record;
    record.installedBefore = installed;
    c.recordSays(record.installedBefore);
    record.repair = c.repair;
    std::vector<ProgressReport> reports;
    activeRecorder = {&reports, -1};
    ArchiveExtractor extractor;
    extractor.SetProgressHandler(RecordReport);
    extractor.record = &record;
    EXPECT_EQ(extractor.Extract(archive, destination), c.answer);
    activeRecorder = {};

    const bool listedKept = std::find(record.keptFiles.begin(), record.keptFiles.end(),
                                      At(kTarget)) != record.keptFiles.end();
    EXPECT_EQ(listedKept, c.kept);
    EXPECT_EQ(IdentityOfPath(Wide(At(kTarget))) == identity, c.answer == 0 || c.kept);
    if (c.answer == 1) {
      // A kept file is reported as a written one.
      EXPECT_EQ(reports, CompletedReports(5));
      if (!c.kept)
        EXPECT_EQ(ContentOf(At(kTarget)), c.archiveText);
    } else {
      EXPECT_EQ(record.failureError, static_cast<std::uint32_t>(ERROR_ACCESS_DENIED));
    }
    // Nothing kept was moved, written or journaled: the undo puts back the
    // rest and the tree is as before, byte for byte, times and attributes.
    EXPECT_TRUE(UndoExtraction(record));
    EXPECT_EQ(SnapshotTree(destination), before);
    // Back to the earlier installation for the next case.
    SetFileAttributesA(At(kTarget).c_str(), FILE_ATTRIBUTE_NORMAL);
    ASSERT_TRUE(RemoveTree(destination));
    ASSERT_TRUE(WriteFixtureFile(archive, BuildZip(Product()).bytes));
    installed.clear();
    SetUp();
  }
}

// The folder of the kept files stays where it is (not moved aside whole):
// the same product again moves nothing aside at all. One whose every file
// changed is still moved aside whole.
TEST_F(KeptFilesTest, AFolderWithAFileToKeepIsNotMovedAsideWhole) {
  ExtractionRecord again;
  again.installedBefore = installed;
  ArchiveExtractor extractor;
  extractor.record = &again;
  ASSERT_EQ(extractor.Extract(archive, destination), 1);
  EXPECT_EQ(again.keptFiles.size(), 3u);
  EXPECT_TRUE(again.replacedFiles.empty());
  EXPECT_TRUE(again.replacedFolders.empty());
  EXPECT_TRUE(again.createdFiles.empty());
  for (const auto& [path, entry] : SnapshotTree(destination))
    EXPECT_EQ(path.find(kMovedAsideMark), std::string::npos) << path;
  CommitExtraction(again);

  for (const char* name : {"top\\sub\\b.bin", "top\\sub\\c.txt"})
    ASSERT_TRUE(WriteWholeFile(At(name), "changed"));
  ExtractionRecord upgrade;
  upgrade.installedBefore = installed;
  extractor.record = &upgrade;
  ASSERT_EQ(extractor.Extract(archive, destination), 1);
  EXPECT_EQ(upgrade.keptFiles, std::vector<AnsiText>{At("top\\a.txt")});
  ASSERT_EQ(upgrade.replacedFolders.size(), 1u);
  EXPECT_EQ(upgrade.replacedFolders[0].path, At("top\\sub"));
  EXPECT_EQ(ContentOf(At(kTarget)), "bravo new");
  EXPECT_TRUE(UndoExtraction(upgrade));
  EXPECT_EQ(ContentOf(At(kTarget)), "changed");
}

// Files changed after the walk listed their folder (before its first entry,
// to learn what it need not inflate) and before it meets the folder: the
// folder is moved aside whole then, and its files are looked for again
// where it is made anew, not taken from the first listing.
TEST_F(KeptFilesTest, AFolderMovedAsideWholeIsListedAgain) {
  static std::string changedFolder;
  changedFolder = At("top\\sub");
  ExtractionRecord record;
  record.installedBefore = installed;
  ArchiveExtractor extractor;
  // Reported after "top/a.txt", before "top/sub/".
  extractor.SetProgressHandler([](std::uint32_t done, std::uint32_t, ArchiveExtractor&) {
    if (done == 1) {
      for (const char* name : {"\\b.bin", "\\c.txt"})
        ASSERT_TRUE(WriteWholeFile(changedFolder + name, "changed"));
    }
  });
  extractor.record = &record;
  ASSERT_EQ(extractor.Extract(archive, destination), 1);
  ASSERT_EQ(record.replacedFolders.size(), 1u);
  EXPECT_EQ(record.keptFiles, std::vector<AnsiText>{At("top\\a.txt")});
  EXPECT_EQ(ContentOf(At(kTarget)), "bravo new");
  EXPECT_EQ(ContentOf(At("top\\sub\\c.txt")), "charlie new");
  EXPECT_TRUE(UndoExtraction(record));
  EXPECT_EQ(ContentOf(At(kTarget)), "changed");
}

// A file the record holds already as the run's own (taken over from a killed
// run's journal, which created it) is never kept, whatever the earlier
// record says: it is deleted and written again, as before.
TEST_F(KeptFilesTest, ARunsOwnFileIsWrittenAgain) {
  ExtractionRecord record;
  record.installedBefore = installed;
  record.createdFiles = {At(kTarget)};
  // Half-written by the killed run as far as the record can tell.
  OtherBytesAtTheSameSizeAndTime(At(kTarget));
  ArchiveExtractor extractor;
  extractor.record = &record;
  ASSERT_EQ(extractor.Extract(archive, destination), 1);
  EXPECT_EQ(std::count(record.keptFiles.begin(), record.keptFiles.end(), At(kTarget)), 0);
  EXPECT_EQ(ContentOf(At(kTarget)), "bravo new");
}

// A folder that became a link to another folder holding the very files (the
// same bytes and times) is not trusted through the link: the reinstallation
// fails there as it did, and nothing where the link points is touched.
TEST_F(KeptFilesTest, AFileWhoseFolderBecameALinkIsNotTrusted) {
  const std::string outside = scratch / "outside";
  ASSERT_TRUE(CreateDirectoryA(outside.c_str(), nullptr));
  for (const char* name : {"b.bin", "c.txt"})
    ASSERT_TRUE(CopyFileA(At(std::string("top\\sub\\") + name).c_str(),
                          (outside + "\\" + name).c_str(), TRUE));
  ASSERT_TRUE(RemoveTree(At("top\\sub")));
  const ScopedUnixLink link(UnixPathOf(Wide(outside)), UnixPathOf(Wide(At("top"))) + "/sub",
                            Wide(At("top\\sub")));
  ASSERT_TRUE(link.Made());
  const FileTreeSnapshot outsideBefore = SnapshotTree(outside);
  ExtractionRecord record;
  record.installedBefore = installed;
  ArchiveExtractor extractor;
  extractor.record = &record;
  EXPECT_EQ(extractor.Extract(archive, destination), 0);
  EXPECT_EQ(record.failureError, static_cast<std::uint32_t>(ERROR_ACCESS_DENIED));
  EXPECT_EQ(record.linkMet, At("top\\sub"));
  EXPECT_EQ(std::count(record.keptFiles.begin(), record.keptFiles.end(), At(kTarget)), 0);
  EXPECT_TRUE(UndoExtraction(record));
  EXPECT_EQ(SnapshotTree(outside), outsideBefore);
}

}  // namespace
