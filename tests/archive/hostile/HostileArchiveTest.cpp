// Archives that try to break out of the destination or break the walk. For
// every one: the exact result, reports and tree, nothing created or changed
// outside the destination, no failure answered with 1. Then a seeded run of
// byte flips and truncations over a realistic archive under the same rule.
#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/archive/ExtractionRun.h"
#include "tests/support/FileTree.h"
#include "tests/support/ZipFixture.h"

namespace {

constexpr std::uint32_t kDirectory = 0x10;
constexpr std::uint32_t kArchive = 0x20;
const std::string kIsDirectory = "<dir>";

ZipFixtureEntry Directory(const std::string& name) {
  return {.name = name, .externalAttributes = kDirectory};
}

ZipFixtureEntry File(const std::string& name, const std::string& text, std::uint16_t method = 8) {
  return {
      .name = name, .data = FixtureBytes(text), .method = method, .externalAttributes = kArchive};
}

// The destination's tree as relative path to content, kIsDirectory for a
// directory.
using SimpleTree = std::map<std::string, std::string>;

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

// A fixed-seed generator (xorshift32), the same sequence on every run.
class SeededBytes {
 public:
  explicit SeededBytes(std::uint32_t seed) : state(seed) {}
  std::uint32_t Next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state;
  }
  std::size_t Below(std::size_t bound) { return Next() % bound; }

 private:
  std::uint32_t state;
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

  void RunMutations(const ByteBlock& original, int rounds, std::uint32_t seed);

  ScratchDirectory sandbox{"hostile-sandbox"};
  std::string destination = sandbox / "dest";
};

// Entries around the hostile one: two before it, one after.
std::vector<ZipFixtureEntry> Around(const ZipFixtureEntry& hostile) {
  return {Directory("ok/"), File("ok/first.txt", "first"), hostile, File("ok/after.txt", "after")};
}

const SimpleTree kBeforeHostile = {{"ok", kIsDirectory}, {"ok\\first.txt", "first"}};
const std::vector<ProgressReport> kFailedAtTwoOfFour = {{0, 4}, {1, 4}, {4, 4}};

SimpleTree With(SimpleTree tree, const SimpleTree& more) {
  tree.insert(more.begin(), more.end());
  return tree;
}

struct HostileCase {
  const char* what;
  ByteBlock archive;
  std::int32_t result;
  std::vector<ProgressReport> reports;
  SimpleTree tree;
  std::function<void(const std::string&)> prepare{};
};

ByteBlock Cut(ByteBlock bytes, std::size_t length) {
  bytes.resize(length);
  return bytes;
}

// Removes `count` bytes at `at` and moves the end record's central
// directory offset to match, so the directory is still found.
ByteBlock Hole(const ZipFixture& zip, std::size_t at, std::size_t count) {
  ByteBlock bytes = zip.bytes;
  bytes.erase(bytes.begin() + static_cast<std::ptrdiff_t>(at),
              bytes.begin() + static_cast<std::ptrdiff_t>(at + count));
  const std::size_t end = zip.endRecordOffset - count;
  PutLe32(bytes, end + 16, static_cast<std::uint32_t>(zip.centralDirectoryOffset - count));
  return bytes;
}

std::vector<HostileCase> HostileCases(const std::string& destination) {
  std::vector<HostileCase> cases;
  const auto failsAtTwo = [&](const char* what, const ZipFixtureEntry& hostile) {
    cases.push_back({what, BuildZip(Around(hostile)).bytes, 0, kFailedAtTwoOfFour, kBeforeHostile});
  };
  failsAtTwo("../ with slashes", File("../escape.txt", "x"));
  failsAtTwo("climbs below a directory", File("ok/../../escape.txt", "x"));
  failsAtTwo("climbs to the drive root",
             File("ok/../../../../../../../../../../../../../../escape.txt", "x"));
  failsAtTwo("..\\ with backslashes inside the name", File("ok\\..\\..\\escape.txt", "x"));
  failsAtTwo("..\\ first", File("..\\escape.txt", "x"));
  failsAtTwo("../ directory entry", Directory("../escape/"));
  failsAtTwo("\".. \" trims to ..", File(".. /escape.txt", "x"));
  failsAtTwo("... climbs too", File(".../escape.txt", "x"));
  // 0x95 0x5C is one character (昞): what follows is "昞..", no climb.
  // The file cannot be made below "昞.." and fails; the directory the
  // reader made on the way, trimmed to "昞", stays inside.
  cases.push_back({"lead byte before ../", BuildZip(Around(File("\x95/../escape.txt", "x"))).bytes,
                   0, kFailedAtTwoOfFour, With(kBeforeHostile, {{"\x95\x5C", kIsDirectory}})});
  failsAtTwo("device CON", File("ok/CON", "x"));
  failsAtTwo("device nul.txt", File("ok/nul.txt", "x"));
  failsAtTwo("device AUX as a directory", File("aux/x.txt", "x"));
  failsAtTwo("device COM1 with trailing spaces", File("ok/COM1  ", "x"));

  const auto inside = [&](const char* what, const ZipFixtureEntry& entry, const SimpleTree& more) {
    cases.push_back({what, BuildZip(Around(entry)).bytes, 1, CompletedReports(4),
                     With(With(kBeforeHostile, {{"ok\\after.txt", "after"}}), more)});
  };
  inside("/abs: a doubled separator stays inside", File("/abs.txt", "abs"), {{"abs.txt", "abs"}});
  inside("\\abs: a doubled separator stays inside", File("\\abs.txt", "abs"), {{"abs.txt", "abs"}});
  // A drive letter after the destination is part of a name. Wine makes a
  // directory "C:" and a file "C:drive.txt"; Windows refuses the first
  // (invalid name) and writes the second as a stream of a file "C" in the
  // destination: inside either way.
  inside("C:/ after the destination", File("C:/drive.txt", "drive"),
         {{"C:", kIsDirectory}, {"C:\\drive.txt", "drive"}});
  inside("C: after the destination", File("C:drive.txt", "drive"), {{"C:drive.txt", "drive"}});
  inside("empty file", File("ok/empty.txt", "", 0), {{"ok\\empty.txt", ""}});

  // The target reaches 260 bytes only with the destination in front; none
  // of its directories may be made.
  const std::size_t room = 260 - destination.size() - 1;
  failsAtTwo("260 bytes with the destination", File("ok/deep/" + std::string(room - 8, 'n'), "x"));

  failsAtTwo("stored, sizes below the data", {.name = "ok/liar.bin",
                                              .data = FixtureBytes("hello world"),
                                              .method = 0,
                                              .compressedSize = 5,
                                              .uncompressedSize = 5});
  failsAtTwo("stored, sizes beyond the data", {.name = "ok/liar.bin",
                                               .data = FixtureBytes("hello world"),
                                               .method = 0,
                                               .compressedSize = 40,
                                               .uncompressedSize = 40});
  failsAtTwo("stored, compressed and uncompressed sizes differ",
             {.name = "ok/liar.bin",
              .data = FixtureBytes("hello world"),
              .method = 0,
              .uncompressedSize = 5});
  failsAtTwo(
      "CRC mismatch",
      {.name = "ok/bad.txt", .data = FixtureBytes("bad data"), .method = 8, .crc = 0x12345678});
  failsAtTwo("encrypted entry",
             {.name = "ok/secret.txt", .data = FixtureBytes("secret"), .method = 0, .flags = 1});

  // Listed in the central directory but unreadable: the walk fails there.
  const std::vector<ProgressReport> failedAtTwoOfTwo = {{0, 2}, {1, 2}, {2, 2}};
  cases.push_back({"local size differs from the central one",
                   BuildZip(Around({.name = "ok/liar.bin",
                                    .data = FixtureBytes("hello"),
                                    .method = 0,
                                    .localUncompressedSize = 4}))
                       .bytes,
                   0, failedAtTwoOfTwo, kBeforeHostile});
  cases.push_back({"method 99", BuildZip(Around(File("ok/odd.bin", "odd", 99))).bytes, 0,
                   failedAtTwoOfTwo, kBeforeHostile});
  ZipFixture corruptCentral = BuildZip(Around(File("ok/third.txt", "third")));
  PutLe32(corruptCentral.bytes, corruptCentral.centralRecordOffsets[2], 0x02014B51);
  cases.push_back({"central record signature broken", corruptCentral.bytes, 0, failedAtTwoOfTwo,
                   kBeforeHostile});
  cases.push_back(
      {"end record declares more entries than listed",
       BuildZip(Around(File("ok/third.txt", "third")), {.entriesOnDisk = 6, .totalEntries = 6})
           .bytes,
       0, CompletedReports(4),
       With(kBeforeHostile, {{"ok\\third.txt", "third"}, {"ok\\after.txt", "after"}})});

  // Truncated files lose their end record: the archive cannot be opened.
  const ZipFixture whole = BuildZip(Around(File("ok/third.txt", "third third third")));
  cases.push_back({"cut inside a local header",
                   Cut(whole.bytes, whole.localHeaderOffsets[1] + 10),
                   0,
                   {{0, 0}},
                   {}});
  cases.push_back({"cut inside data", Cut(whole.bytes, whole.dataOffsets[2] + 3), 0, {{0, 0}}, {}});
  cases.push_back({"cut inside the central directory",
                   Cut(whole.bytes, whole.centralRecordOffsets[1] + 20),
                   0,
                   {{0, 0}},
                   {}});
  // A hole in an entry's data with the directory still found: the entry's
  // data runs into the next header, and the entry after it no longer lines up.
  cases.push_back({"hole inside data",
                   Hole(whole, whole.dataOffsets[2] + 2, 3),
                   0,
                   {{0, 3}, {1, 3}, {3, 3}},
                   kBeforeHostile});

  cases.push_back(
      {"directory entry whose path is a file",
       BuildZip({Directory("ok/"), File("ok/first.txt", "first"), Directory("ok/blocker/"),
                 File("ok/blocker/x.txt", "x"), File("ok/after.txt", "after")})
           .bytes,
       0,
       {{0, 5}, {1, 5}, {2, 5}, {5, 5}},
       With(kBeforeHostile, {{"ok\\blocker", "keep me"}}),
       [](const std::string& dest) {
         CreateDirectoryA((dest + "\\ok").c_str(), nullptr);
         WriteFixtureFile(dest + "\\ok\\blocker", FixtureBytes("keep me"));
       }});
  return cases;
}

TEST_F(HostileArchiveTest, EveryHostileArchiveStaysInsideAndFailsHonestly) {
  for (const HostileCase& c : HostileCases(destination)) {
    SCOPED_TRACE(c.what);
    const ExtractionRun run = ExtractChecked(c.archive, c.prepare);
    EXPECT_EQ(run.result, c.result);
    EXPECT_EQ(run.reports, c.reports);
    EXPECT_EQ(SimpleTreeOf(destination), c.tree);
  }
}

// A small archive shaped like the product: a top folder, folders five deep,
// directory entries stored with attributes 0x10 before their contents, files
// deflated with 0x20 (one stored, one empty), version made by 0x001F, an
// NTFS time field in the central records and a Unicode Path field in both
// headers, GBK names (one with a 0x5C second byte).
std::vector<ZipFixtureEntry> ProductLikeEntries() {
  const ByteBlock ntfsTimes = ExtraBlock(0x000A, ByteBlock(32, 0x11));
  const auto unicodePath = [](const std::string& name) {
    // Version 1, the CRC-32 of the stored name, then the name (the reader
    // never consults this field, so GBK bytes serve).
    ByteBlock data(5, 1);
    PutLe32(data, 1, FixtureCrc32(FixtureBytes(name)));
    return Concat({ExtraBlock(0x7075, Concat({data, FixtureBytes(name)}))});
  };
  const std::uint32_t when = DosDateTime(2024, 5, 17, 9, 30, 0);
  // 文档 (documents), 说明 (notes), 乗 has the second byte 0x5C
  const std::string documents = "\xCE\xC4\xB5\xB5";
  const std::string notes = "\xCB\xB5\xC3\xF7";
  const std::string trail5C = "\x81\x5C";
  std::string text;
  for (int line = 0; line < 120; ++line) {
    text += "Norvane configuration line " + std::to_string(line) + " = value\r\n";
  }
  struct Shape {
    std::string name;
    ByteBlock data;
    std::uint16_t method;
  };
  const std::vector<Shape> shapes = {
      {"Norvane/", {}, 0},
      {"Norvane/Norvane.exe", FixtureNoise(6000, 3), 8},
      {"Norvane/readme.txt", FixtureBytes(text), 8},
      {"Norvane/" + documents + "/", {}, 0},
      {"Norvane/" + documents + "/" + notes + ".txt", FixtureBytes(text.substr(0, 900)), 8},
      {"Norvane/" + documents + "/" + trail5C + ".txt", FixtureBytes("trail byte 0x5C"), 8},
      {"Norvane/data/", {}, 0},
      {"Norvane/data/media.bin", FixtureNoise(5000, 7), 8},
      {"Norvane/data/plain.dat", FixtureBytes(text.substr(100, 700)), 0},
      {"Norvane/data/empty.cfg", {}, 8},
      {"Norvane/data/a/", {}, 0},
      {"Norvane/data/a/b/", {}, 0},
      {"Norvane/data/a/b/c/", {}, 0},
      {"Norvane/data/a/b/c/deep.txt", FixtureBytes(text.substr(0, 400)), 8},
      {"Norvane/" + trail5C + "/", {}, 0},
      {"Norvane/" + trail5C + "/" + notes + ".log", FixtureBytes(text.substr(50, 1500)), 8},
  };
  std::vector<ZipFixtureEntry> entries;
  for (const Shape& shape : shapes) {
    const bool isDirectory = shape.name.back() == '/';
    entries.push_back({.name = shape.name,
                       .data = shape.data,
                       .method = shape.method,
                       .externalAttributes = isDirectory ? kDirectory : kArchive,
                       .dosDateTime = when,
                       .localExtra = unicodePath(shape.name),
                       .centralExtra = Concat({ntfsTimes, unicodePath(shape.name)}),
                       .versionMadeBy = 0x001F,
                       .versionNeeded = static_cast<std::uint16_t>(isDirectory ? 10 : 20)});
  }
  return entries;
}

// Byte ranges of an archive where a flip changes structure rather than
// data: the 30 fixed bytes of each local header, the central directory and
// the end record. Read from the archive's own end record and central
// directory; empty when they cannot be found.
std::vector<std::pair<std::size_t, std::size_t>> HeaderRanges(const ByteBlock& bytes) {
  std::vector<std::pair<std::size_t, std::size_t>> ranges;
  const auto le16 = [&](std::size_t at) { return bytes[at] | (bytes[at + 1] << 8); };
  const auto le32 = [&](std::size_t at) {
    return static_cast<std::size_t>(le16(at)) | (static_cast<std::size_t>(le16(at + 2)) << 16);
  };
  if (bytes.size() < 22) {
    return ranges;
  }
  std::size_t end = bytes.size() - 22;
  while (end > 0 && le32(end) != 0x06054B50) {
    --end;
  }
  const std::size_t count = le16(end + 10);
  std::size_t record = le32(end + 16);
  for (std::size_t i = 0; i < count && record + 46 <= end && le32(record) == 0x02014B50; ++i) {
    ranges.emplace_back(le32(record + 42), 30);
    record += 46 + le16(record + 28) + le16(record + 30) + le16(record + 32);
  }
  ranges.emplace_back(le32(end + 16), bytes.size() - le32(end + 16));
  return ranges;
}

// Size and CRC-32 of a file's content, to recognise whole entries.
using ContentKey = std::pair<std::size_t, std::uint32_t>;

ContentKey KeyOf(const std::string& content) {
  return {content.size(), FixtureCrc32(FixtureBytes(content))};
}

// Extracts `original` whole once, then `rounds` mutated copies of it: a
// fifth truncated at a random length, the rest with one to four bytes
// flipped, half of those inside header ranges. Besides the rule that
// ExtractChecked holds for every run: the reports count up from 0 by one and
// end with (n, n), a result of 1 walked every entry the count found, and
// every file left in the destination is one of the archive's files, whole.
void HostileArchiveTest::RunMutations(const ByteBlock& original, int rounds, std::uint32_t seed) {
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
  const auto headerRanges = HeaderRanges(original);
  ASSERT_FALSE(headerRanges.empty());

  SeededBytes random(seed);
  std::map<std::int32_t, int> results;
  for (int round = 0; round < rounds; ++round) {
    ByteBlock bytes = original;
    std::string how;
    const std::size_t kind = random.Below(10);
    if (kind < 2) {
      const std::size_t length = random.Below(bytes.size());
      bytes.resize(length);
      how = " truncated to " + std::to_string(length);
    } else {
      const std::size_t flips = 1 + random.Below(4);
      for (std::size_t flip = 0; flip < flips; ++flip) {
        std::size_t at;
        if (kind < 6) {
          const auto& [start, length] = headerRanges[random.Below(headerRanges.size())];
          at = std::min(start + random.Below(length), bytes.size() - 1);
        } else {
          at = random.Below(bytes.size());
        }
        const auto mask = static_cast<std::uint8_t>(1 + random.Below(255));
        bytes[at] ^= mask;
        how += " flip@" + std::to_string(at) + "^" + std::to_string(mask);
      }
    }
    SCOPED_TRACE("round " + std::to_string(round) + how);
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
      if (content != kIsDirectory) {
        EXPECT_NE(std::find(wholeFiles.begin(), wholeFiles.end(), KeyOf(content)), wholeFiles.end())
            << path << " holds " << content.size() << " bytes that are no file of the archive";
      }
    }
    if (HasFatalFailure()) {
      return;
    }
  }
  std::printf("%d mutations: %d answered 1, %d answered 0\n", rounds, results[1], results[0]);
}

TEST_F(HostileArchiveTest, SeededMutationsOfAProductLikeArchive) {
  RunMutations(BuildZip(ProductLikeEntries()).bytes, 400, 0x4E6F7276);
}

// The product archive the build embeds (its path comes from the build; empty
// when there is none). It takes a second or so per run, so fewer rounds.
TEST_F(HostileArchiveTest, SeededMutationsOfTheProductArchive) {
  const std::string productPath = NORVANE_PRODUCT_ARCHIVE_PATH;
  if (productPath.empty() || AttributesOf(productPath) == INVALID_FILE_ATTRIBUTES) {
    GTEST_SKIP() << "no product archive at [" << productPath << "]";
  }
  RunMutations(ReadFixtureFile(productPath), 48, 0x13579BDF);
}

}  // namespace
