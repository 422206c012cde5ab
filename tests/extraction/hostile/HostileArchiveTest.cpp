// Archives that try to break out of the destination or break the walk. For
// every one: the exact result, reports and tree, nothing created or changed
// outside the destination, no failure answered with 1. Then a seeded run of
// mutations of records, names and data, and truncations, over a realistic
// archive and over the product archive under the same rule.
#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/extraction/ExtractionRun.h"
#include "tests/extraction/hostile/HostileCases.h"
#include "tests/support/FileTree.h"
#include "tests/support/ZipFixture.h"

namespace {

// The destination's tree as a SimpleTree.
SimpleTree SimpleTreeOf(const std::string& root) {
  SimpleTree tree;
  for (const auto& [path, entry] : SnapshotTree(root)) {
    tree[path] =
        entry.isDirectory ? kIsDirectory : std::string(entry.content.begin(), entry.content.end());
  }
  return tree;
}

// Places a name escaping the destination could reach: the root of the
// working directory's drive, the root and the current directory of C:.
const std::vector<std::string> kEscapeProbes = {"\\escape.txt", "C:\\escape.txt", "C:escape.txt",
                                                "\\abs.txt",    "C:\\abs.txt",    "\\drive.txt",
                                                "C:\\drive.txt"};

// How a mutation run shares its rounds out, in tenths: truncations at a
// random length; one to four bytes flipped inside records, inside names,
// inside one entry's data, or anywhere.
struct MutationMix {
  int truncations;
  int records;
  int names;
  int data;
  int anywhere;
};

// The sandbox around the destination: a file and a directory beside it that
// no entry may touch.
class HostileArchiveTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(WriteFixtureFile(sandbox / "outside.txt", FixtureBytes("outside")));
    CreateDirectoryA((sandbox / "sibling").c_str(), nullptr);
    ASSERT_TRUE(WriteFixtureFile(sandbox / "sibling\\keep.txt", FixtureBytes("keep")));
    for (const std::string& probe : kEscapeProbes) {
      ASSERT_EQ(AttributesOf(probe), INVALID_FILE_ATTRIBUTES) << probe << " exists before the test";
    }
  }

  void TearDown() override {
    for (const std::string& probe : kEscapeProbes) {
      EXPECT_EQ(AttributesOf(probe), INVALID_FILE_ATTRIBUTES) << probe << " was written";
      RemoveTree(probe);
    }
  }

  // Extracts bytes into a fresh destination and checks the rule that holds
  // for every archive; answers the run for the case's own expectations.
  ExtractionRun ExtractChecked(const ByteBlock& bytes,
                               const std::function<void(const std::string&)>& prepare = {}) {
    RemoveTree(destination);
    CreateDirectoryA(destination.c_str(), nullptr);
    if (prepare) {
      prepare(destination);
    }
    const std::string archive = sandbox / "archive.zip";
    EXPECT_TRUE(WriteFixtureFile(archive, bytes));
    const FileTreeSnapshot before = SnapshotTree(sandbox.Path(), "dest");
    const ExtractionRun run = RunExtraction(archive, destination);
    EXPECT_EQ(SnapshotTree(sandbox.Path(), "dest"), before) << "changed outside the destination";
    EXPECT_TRUE(run.result == 0 || run.result == 1) << run.result;
    EXPECT_FALSE(run.reports.empty());
    if (!run.reports.empty()) {
      const ProgressReport last = run.reports.back();
      EXPECT_EQ(last.entriesDone, last.totalEntries) << "the final report is (n, n)";
    }
    return run;
  }

  void RunMutations(const ByteBlock& original, int rounds, std::uint32_t seed,
                    const MutationMix& mix);

  ScratchDirectory sandbox{"hostile-sandbox"};
  std::string destination = sandbox / "dest";
};

TEST_F(HostileArchiveTest, EveryHostileArchiveStaysInsideAndFailsHonestly) {
  for (const HostileCase& c : HostileCases(destination)) {
    SCOPED_TRACE(c.what);
    const ExtractionRun run = ExtractChecked(c.archive, c.prepare);
    if (c.judge) {
      c.judge(run, SimpleTreeOf(destination));
      continue;
    }
    EXPECT_EQ(run.result, c.result);
    EXPECT_EQ(run.reports, c.reports);
    EXPECT_EQ(SimpleTreeOf(destination), c.tree);
  }
}

// Where the parts of an archive lie, read from its own end record and
// central directory (empty when they cannot be found): byte ranges as
// (start, length).
struct ArchiveLayout {
  // Records: the 30 fixed bytes of each local header, the central directory
  // and the end record.
  std::vector<std::pair<std::size_t, std::size_t>> records;
  std::vector<std::pair<std::size_t, std::size_t>> names;  // local and central names
  std::vector<std::pair<std::size_t, std::size_t>> data;   // each entry's stored data
  std::vector<std::string> dataPaths;  // the target (relative) of each data range
};

ArchiveLayout LayoutOf(const ByteBlock& bytes) {
  ArchiveLayout layout;
  const auto le16 = [&](std::size_t at) { return bytes[at] | (bytes[at + 1] << 8); };
  const auto le32 = [&](std::size_t at) {
    return static_cast<std::size_t>(le16(at)) | (static_cast<std::size_t>(le16(at + 2)) << 16);
  };
  if (bytes.size() < 22) {
    return layout;
  }
  std::size_t end = bytes.size() - 22;
  while (end > 0 && le32(end) != 0x06054B50) {
    --end;
  }
  const std::size_t count = le16(end + 10);
  std::size_t record = le32(end + 16);
  for (std::size_t i = 0; i < count && record + 46 <= end && le32(record) == 0x02014B50; ++i) {
    const std::size_t local = le32(record + 42);
    const std::size_t nameLength = le16(record + 28);
    layout.records.emplace_back(local, 30);
    layout.names.emplace_back(record + 46, nameLength);
    if (local + 30 <= end) {
      layout.names.emplace_back(local + 30, le16(local + 26));
      const std::size_t data = local + 30 + le16(local + 26) + le16(local + 28);
      const std::size_t compressed = le32(record + 20);
      if (compressed > 0 && data + compressed <= end) {
        layout.data.emplace_back(data, compressed);
        std::string path(reinterpret_cast<const char*>(&bytes[record + 46]), nameLength);
        std::replace(path.begin(), path.end(), '/', '\\');
        layout.dataPaths.push_back(path);
      }
    }
    record += 46 + nameLength + le16(record + 30) + le16(record + 32);
  }
  layout.records.emplace_back(le32(end + 16), bytes.size() - le32(end + 16));
  return layout;
}

// Size and CRC-32 of a file's content, to recognise whole entries.
using ContentKey = std::pair<std::size_t, std::uint32_t>;

ContentKey KeyOf(const std::string& content) {
  return {content.size(), FixtureCrc32(FixtureBytes(content))};
}

// Extracts `original` whole once, then `rounds` mutated copies of it, shared
// out by `mix`. Besides the rule that ExtractChecked holds for every run: the
// reports count up from 0 by one and end with (n, n), a result of 1 walked
// every entry the count found, and every file left in the destination is one
// of the archive's files, whole; only the entry whose data a round changed
// may hold other bytes (the reader does not test the CRC-32).
void HostileArchiveTest::RunMutations(const ByteBlock& original, int rounds, std::uint32_t seed,
                                      const MutationMix& mix) {
  std::vector<ContentKey> wholeFiles;
  {
    const ExtractionRun run = ExtractChecked(original);
    ASSERT_EQ(run.result, 1);
    ASSERT_EQ(run.reports, CompletedReports(run.reports.back().totalEntries));
    for (const auto& [path, content] : SimpleTreeOf(destination)) {
      if (content != kIsDirectory) {
        wholeFiles.push_back(KeyOf(content));
      }
    }
  }
  const ArchiveLayout layout = LayoutOf(original);
  ASSERT_FALSE(layout.records.empty());
  ASSERT_FALSE(layout.names.empty());
  ASSERT_FALSE(layout.data.empty());

  SeededBytes random(seed);
  std::map<std::int32_t, int> results;
  std::map<std::string, int> kinds;
  for (int round = 0; round < rounds; ++round) {
    ByteBlock bytes = original;
    std::string how;
    std::string changedPath;
    int pick = static_cast<int>(random.Below(10));
    const char* kind = "anywhere";
    if ((pick -= mix.truncations) < 0) {
      kind = "truncation";
    } else if ((pick -= mix.records) < 0) {
      kind = "records";
    } else if ((pick -= mix.names) < 0) {
      kind = "names";
    } else if ((pick -= mix.data) < 0) {
      kind = "data";
    }
    ++kinds[kind];
    if (std::string(kind) == "truncation") {
      const std::size_t length = random.Below(bytes.size());
      bytes.resize(length);
      how = " truncated to " + std::to_string(length);
    } else {
      const std::size_t flips = 1 + random.Below(4);
      const std::size_t dataRange = random.Below(layout.data.size());
      for (std::size_t flip = 0; flip < flips; ++flip) {
        std::size_t at = random.Below(bytes.size());
        const auto within = [&](const std::pair<std::size_t, std::size_t>& range) {
          return std::min(range.first + random.Below(std::max<std::size_t>(range.second, 1)),
                          bytes.size() - 1);
        };
        if (std::string(kind) == "records") {
          at = within(layout.records[random.Below(layout.records.size())]);
        } else if (std::string(kind) == "names") {
          at = within(layout.names[random.Below(layout.names.size())]);
        } else if (std::string(kind) == "data") {
          at = within(layout.data[dataRange]);
          changedPath = layout.dataPaths[dataRange];
        }
        const auto mask = static_cast<std::uint8_t>(1 + random.Below(255));
        bytes[at] ^= mask;
        how += " flip@" + std::to_string(at) + "^" + std::to_string(mask);
      }
    }
    SCOPED_TRACE("round " + std::to_string(round) + " " + kind + how);
    const ExtractionRun run = ExtractChecked(bytes);
    ++results[run.result];

    ASSERT_FALSE(run.reports.empty());
    const std::uint32_t n = run.reports.back().totalEntries;
    for (std::size_t i = 0; i + 1 < run.reports.size(); ++i) {
      ASSERT_EQ(run.reports[i], (ProgressReport{static_cast<std::uint32_t>(i), n}));
    }
    if (run.result == 1) {
      ASSERT_EQ(run.reports, CompletedReports(n));
    }
    for (const auto& [path, content] : SimpleTreeOf(destination)) {
      if (content != kIsDirectory && path != changedPath) {
        EXPECT_NE(std::find(wholeFiles.begin(), wholeFiles.end(), KeyOf(content)), wholeFiles.end())
            << path << " holds " << content.size() << " bytes that are no file of the archive";
      }
    }
    if (HasFatalFailure()) {
      return;
    }
  }
  std::printf(
      "%d mutations (%d truncations, %d in records, %d in names, %d in data, %d anywhere): "
      "%d answered 1, %d answered 0\n",
      rounds, kinds["truncation"], kinds["records"], kinds["names"], kinds["data"],
      kinds["anywhere"], results[1], results[0]);
}

TEST_F(HostileArchiveTest, SeededMutationsOfAProductLikeArchive) {
  RunMutations(BuildZip(ProductLikeEntries()).bytes, 400, 0x4E6F7276,
               {.truncations = 2, .records = 4, .names = 0, .data = 0, .anywhere = 4});
}

// The product archive the build embeds (its path comes from the build; empty
// when there is none): mutations of its records, names and data, a few
// truncations.
TEST_F(HostileArchiveTest, SeededMutationsOfTheProductArchive) {
  const std::string productPath = NORVANE_PRODUCT_ARCHIVE_PATH;
  if (productPath.empty() || AttributesOf(productPath) == INVALID_FILE_ATTRIBUTES) {
    GTEST_SKIP() << "no product archive at [" << productPath << "]";
  }
  RunMutations(ReadFixtureFile(productPath), 300, 0x13579BDF,
               {.truncations = 1, .records = 3, .names = 3, .data = 3, .anywhere = 0});
}

}  // namespace
