#include "tests/extraction/hostile/HostileCases.h"

#include <windows.h>

#include <gtest/gtest.h>

namespace {

constexpr std::uint32_t kDirectory = 0x10;
constexpr std::uint32_t kArchive = 0x20;

ZipFixtureEntry Directory(const std::string& name) {
  return {.name = name, .externalAttributes = kDirectory};
}

ZipFixtureEntry File(const std::string& name, const std::string& text, std::uint16_t method = 8) {
  return {
      .name = name, .data = FixtureBytes(text), .method = method, .externalAttributes = kArchive};
}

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

}  // namespace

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
  // A drive letter after the destination is part of a name, and what the
  // file system makes of the name differs: Wine makes a directory "C:" and
  // a file "C:drive.txt", Windows refuses the directory (an invalid name)
  // and writes "C:drive.txt" as a stream "drive.txt" of a file "C". What
  // holds on both: everything stays inside, the entries before it are
  // there, and a result of 1 comes with a completed walk and the entry after
  // it, a result of 0 with the failure at that entry.
  const auto driveCase = [&](const char* what, const std::string& name, std::int32_t result) {
    cases.push_back(
        {what,
         BuildZip(Around(File(name, "drive"))).bytes,
         result,
         {},
         {},
         {},
         [result](const ExtractionRun& run, const SimpleTree& tree) {
           if (result == 1) {
             EXPECT_EQ(run.result, 1);
           } else {
             EXPECT_TRUE(run.result == 0 || run.result == 1) << run.result;
           }
           EXPECT_EQ(run.reports, run.result == 1 ? CompletedReports(4) : kFailedAtTwoOfFour);
           SimpleTree expected = run.result == 1
                                     ? With(kBeforeHostile, {{"ok\\after.txt", "after"}})
                                     : kBeforeHostile;
           for (const auto& [path, content] : tree) {
             if (expected.count(path) == 0) {
               EXPECT_EQ(path.rfind("C", 0), 0u) << path << " is no part of the entry's name";
               expected[path] = content;
             }
           }
           EXPECT_EQ(tree, expected);
         }});
  };
  driveCase("C:/ after the destination", "C:/drive.txt", 0);
  driveCase("C: after the destination", "C:drive.txt", 1);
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
