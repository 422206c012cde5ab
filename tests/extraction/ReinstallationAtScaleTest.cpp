// The undo at the scale of a large product: a reinstallation over 20,000
// files that fails at its last entry puts every original back, with its
// bytes, attributes and time, and leaves no moved-aside copy. Half of the
// folders hold a file of the user's and go file by file; the other half are
// the archive's own and are moved aside whole.
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "extraction/ArchiveExtractor.h"
#include "extraction/ExtractionRecord.h"
#include "tests/support/FileTree.h"
#include "tests/support/ZipFixture.h"

namespace {

constexpr int kFolders = 200;
constexpr int kFilesPerFolder = 100;

// The product's 20,000 files in 200 folders under "p/", each holding
// `prefix` and its number, stored (the test is about the files, not the
// inflating); a last entry with a CRC-32 that does not match when broken.
std::vector<ZipFixtureEntry> Product(const std::string& prefix, bool brokenLast) {
  std::vector<ZipFixtureEntry> entries;
  entries.push_back({.name = "p/", .externalAttributes = 0x10});
  char name[32];
  for (int folder = 0; folder < kFolders; ++folder) {
    std::snprintf(name, sizeof name, "p/d%03d/", folder);
    entries.push_back({.name = name, .externalAttributes = 0x10});
    for (int file = 0; file < kFilesPerFolder; ++file) {
      std::snprintf(name, sizeof name, "p/d%03d/f%03d.txt", folder, file);
      entries.push_back({.name = name,
                         .data = FixtureBytes(prefix + std::to_string(folder * 1000 + file)),
                         .method = 0,
                         .externalAttributes = 0x20});
    }
  }
  if (brokenLast) {
    entries.push_back(
        {.name = "p/last.bin", .data = FixtureBytes("last"), .method = 0, .crc = 0x12345678});
  }
  return entries;
}

TEST(ReinstallationAtScaleTest, AFailedReinstallationOverTwentyThousandFilesPutsEveryOriginalBack) {
  ScratchDirectory scratch{"reinstall-scale"};
  const std::string earlier = scratch / "earlier.zip";
  const std::string later = scratch / "later.zip";
  const std::string destination = scratch / "dest";
  ASSERT_TRUE(WriteFixtureFile(earlier, BuildZip(Product("old ", false)).bytes));
  ASSERT_TRUE(WriteFixtureFile(later, BuildZip(Product("new and longer ", true)).bytes));
  ArchiveExtractor first;
  ASSERT_EQ(first.Extract(earlier, destination), 1);
  char name[32];
  for (int folder = 0; folder < kFolders; folder += 2) {
    std::snprintf(name, sizeof name, "\\p\\d%03d\\mine.txt", folder);
    ASSERT_TRUE(WriteWholeFile(destination + name, "the user's"));
  }
  const FileTreeSnapshot before = SnapshotTree(destination);
  ASSERT_EQ(before.size(), 1u + kFolders * (1u + kFilesPerFolder) + kFolders / 2);

  ExtractionRecord record;
  ArchiveExtractor reinstallation;
  reinstallation.record = &record;
  EXPECT_EQ(reinstallation.Extract(later, destination), 0);
  EXPECT_EQ(record.replacedFiles.size(), static_cast<std::size_t>(kFolders / 2 * kFilesPerFolder));
  EXPECT_EQ(record.replacedFolders.size(), static_cast<std::size_t>(kFolders / 2));
  EXPECT_TRUE(UndoExtraction(record));

  // The differences by path, a few of them named: two whole snapshots would
  // print 20,000 entries each.
  const FileTreeSnapshot after = SnapshotTree(destination);
  std::vector<std::string> differing;
  for (const auto& [path, entry] : before) {
    const auto found = after.find(path);
    if (found == after.end() || !(found->second == entry)) {
      differing.push_back(path);
    }
  }
  for (const auto& [path, entry] : after) {
    if (before.find(path) == before.end()) {
      differing.push_back(path);
    }
  }
  EXPECT_EQ(after.size(), before.size());
  EXPECT_TRUE(differing.empty()) << differing.size()
                                 << " paths differ, the first: " << differing.front();
}

}  // namespace
