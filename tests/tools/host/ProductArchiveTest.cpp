/*
 * Writes the product archive to two files from one list of generated entries, reads both back and
 * checks the bytes, the ZIP records and the unpacked content. The fixture does this once for the
 * suite and keeps the results in static members that the tests only read, so the tests can run in
 * any order. Most tests walk the parsed catalogue, while the unpacking test also goes back to the
 * raw bytes through each entry's data offset. The last test needs no archive and checks how the
 * generator reports a missing program.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdio>
#include <fstream>
#include <set>

#include "tools/host/ArchiveCheck.h"
#include "tools/host/GbkText.h"
#include "tools/host/NameRules.h"
#include "tools/host/ProductArchiveWriter.h"
#include "tools/host/ProductGenerator.h"
#include "tools/host/ZipCatalog.h"

namespace {

const char kProgramPath[] = "product-test-Norvane.exe";
// Holds a NUL in the middle and the literal's own at the end. Both are written and compared, so
// every use has to pass sizeof as the length; a plain C string would stop after three bytes.
const char kProgramBytes[] = "MZ\x90\0 a stand-in for the built program";

// Looks for '/' alone: a GBK trail byte can equal a backslash but never 0x2F, so a file name
// ending in such a character is not taken for a folder.
bool IsDirectoryName(const std::string& name) {
  return !name.empty() && name.back() == '/';
}

// Keeps the stored order and any duplicates, so comparing with an exact list also catches a
// repeated, additional or reordered block.
std::vector<std::uint16_t> BlockIds(const std::string& extra) {
  std::vector<ExtraBlock> blocks;
  EXPECT_TRUE(SplitExtraField(extra, blocks));
  std::vector<std::uint16_t> ids;
  for (const ExtraBlock& block : blocks) {
    ids.push_back(block.headerId);
  }
  return ids;
}

// Gives the first block with this id. A missing block and one without data both come back empty.
std::string BlockData(const std::string& extra, std::uint16_t headerId) {
  std::vector<ExtraBlock> blocks;
  SplitExtraField(extra, blocks);
  for (const ExtraBlock& block : blocks) {
    if (block.headerId == headerId) {
      return block.data;
    }
  }
  return {};
}

// Inflates a raw deflate stream; the output is the entry's content.
std::string Inflate(const ArchiveData& archive, std::uint64_t offset, std::uint32_t compressedSize,
                    std::uint32_t uncompressedSize) {
  std::string output(uncompressedSize, '\0');
  z_stream stream{};
  // Negative window bits select raw deflate: ZIP entries carry no zlib header or checksum.
  inflateInit2(&stream, -MAX_WBITS);
  stream.next_in = const_cast<Bytef*>(archive.data() + offset);
  stream.avail_in = compressedSize;
  stream.next_out = reinterpret_cast<Bytef*>(output.data());
  stream.avail_out = uncompressedSize;
  // One call has to do it all, as the output is exactly the declared size. Content longer than
  // declared does not reach Z_STREAM_END, and shorter content leaves avail_out above zero.
  const int result = inflate(&stream, Z_FINISH);
  inflateEnd(&stream);
  EXPECT_EQ(result, Z_STREAM_END);
  EXPECT_EQ(stream.avail_out, 0u);
  return output;
}

class ProductArchive : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    std::ofstream(kProgramPath, std::ios::binary).write(kProgramBytes, sizeof(kProgramBytes));
    std::vector<ProductEntry> entries;
    std::string error;
    ASSERT_TRUE(MakeProductEntries(kProgramPath, entries, error)) << error;
    // Both files come from the same entries, so any difference between them arises in the writing.
    for (const char* path : {"product-test-1.zip", "product-test-2.zip"}) {
      ASSERT_TRUE(WriteProductArchive(entries, path, error)) << error;
    }
    ASSERT_TRUE(ReadArchiveFile("product-test-1.zip", archive_));
    ASSERT_TRUE(ReadArchiveFile("product-test-2.zip", secondArchive_));
    ASSERT_TRUE(ReadArchiveCatalog(archive_, catalog_));
  }

  static void TearDownTestSuite() {
    for (const char* path : {kProgramPath, "product-test-1.zip", "product-test-2.zip"}) {
      std::remove(path);
    }
  }

  static ArchiveData archive_;
  static ArchiveData secondArchive_;
  static ArchiveCatalog catalog_;
};

ArchiveData ProductArchive::archive_;
ArchiveData ProductArchive::secondArchive_;
ArchiveCatalog ProductArchive::catalog_;

TEST_F(ProductArchive, IsTheSameOnEveryRun) {
  // The sizes are compared first for a readable failure; EXPECT_TRUE then keeps the archive's
  // bytes out of the message.
  EXPECT_EQ(archive_.size(), secondArchive_.size());
  EXPECT_TRUE(archive_ == secondArchive_);
}

TEST_F(ProductArchive, PassesTheBuildCheck) {
  EXPECT_EQ(FindArchiveFault(archive_), "");
}

TEST_F(ProductArchive, HasTheProductShape) {
  ASSERT_EQ(catalog_.entries.size(), 59u);
  std::size_t directories = 0;
  std::size_t deepest = 0;
  std::set<std::string> seenDirectories;
  for (const CatalogEntry& entry : catalog_.entries) {
    const std::vector<std::string> components = SplitNameComponents(entry.name);
    const bool directory = IsDirectoryName(entry.name);
    directories += directory ? 1 : 0;
    // Depth counts folders: "Norvane/bin/" and "Norvane/bin/x.dll" are both 2, since a file's own
    // name is left out.
    deepest = std::max(deepest, directory ? components.size() : components.size() - 1);
    // Each directory entry comes before the entries inside it.
    const std::size_t parentEnd = entry.name.rfind('/', entry.name.size() - (directory ? 2 : 1));
    // For a directory the search starts before its own final slash: in "Norvane/bin/" it finds
    // offset 7, and the parent is "Norvane/". "Norvane/" itself has no earlier slash and so no
    // parent to look for.
    if (parentEnd != std::string::npos) {
      EXPECT_TRUE(seenDirectories.count(entry.name.substr(0, parentEnd + 1)))
          << DisplayName(entry.name);
    }
    if (directory) {
      seenDirectories.insert(entry.name);
    }
  }
  EXPECT_EQ(directories, 30u);
  EXPECT_EQ(deepest, 5u);
  EXPECT_EQ(catalog_.entries.front().name, "Norvane/");
}

TEST_F(ProductArchive, HasGbkNamesWithChineseAndATrailBackslash) {
  bool chinese = false;
  bool trailBackslash = false;
  for (const CatalogEntry& entry : catalog_.entries) {
    std::string utf8;
    EXPECT_TRUE(GbkToUtf8(entry.name, utf8)) << DisplayName(entry.name);
    // The bytes are read as unsigned char because a signed char would be negative from 0x80 up and
    // never pass the comparison.
    for (unsigned char byte : entry.name) {
      chinese = chinese || byte >= 0x80;
    }
    trailBackslash = trailBackslash || entry.name.find("\x81\x5C") != std::string::npos;
  }
  EXPECT_TRUE(chinese);
  EXPECT_TRUE(trailBackslash);
}

TEST_F(ProductArchive, RecordsHaveTheFixedFields) {
  const CatalogEntry& first = catalog_.entries.front();
  for (const CatalogEntry& entry : catalog_.entries) {
    SCOPED_TRACE(DisplayName(entry.name));
    const CentralFileHeader& central = entry.central;
    EXPECT_EQ(central.versionMadeBy, 0x001F);
    // Zero flags mean that names are not marked as UTF-8 (bit 11) and that CRC and sizes stand in
    // the local header, not in a descriptor after the data (bit 3). The local values can therefore
    // be compared with the central ones below.
    EXPECT_EQ(central.flags, 0);
    EXPECT_EQ(entry.local.flags, 0);
    // Each entry is compared with the first, whose date and time are checked after the loop;
    // together this fixes them for all.
    EXPECT_EQ(central.dosDate, first.central.dosDate);
    EXPECT_EQ(central.dosTime, first.central.dosTime);
    EXPECT_EQ(entry.localName, entry.name);
    EXPECT_EQ(central.versionNeeded, entry.local.versionNeeded);
    if (IsDirectoryName(entry.name)) {
      EXPECT_EQ(central.method, 0);
      EXPECT_EQ(central.compressedSize, 0u);
      EXPECT_EQ(central.uncompressedSize, 0u);
      EXPECT_EQ(central.crc32, 0u);
      EXPECT_EQ(central.externalAttributes, 0x10u);
      EXPECT_EQ(central.versionNeeded, 10);
    } else {
      // Method 8 is deflate, which needs version 2.0 to extract, written as 20; the stored
      // directories need only 1.0.
      EXPECT_EQ(central.method, 8);
      EXPECT_EQ(central.externalAttributes, 0x20u);
      EXPECT_EQ(central.versionNeeded, 20);
      EXPECT_GT(central.uncompressedSize, 0u);
    }
    EXPECT_EQ(entry.local.crc32, central.crc32);
    EXPECT_EQ(entry.local.compressedSize, central.compressedSize);
    EXPECT_EQ(entry.local.uncompressedSize, central.uncompressedSize);
  }
  // 2026-03-16 09:30:00
  EXPECT_EQ(first.central.dosDate, ((2026 - 1980) << 9) | (3 << 5) | 16);
  // The low five bits count seconds in steps of two and are zero here, giving 0x4BC0.
  EXPECT_EQ(first.central.dosTime, (9 << 11) | (30 << 5));
}

TEST_F(ProductArchive, CarriesTheExtraFields) {
  for (const CatalogEntry& entry : catalog_.entries) {
    SCOPED_TRACE(DisplayName(entry.name));
    EXPECT_EQ(BlockIds(entry.centralExtra), (std::vector<std::uint16_t>{0x000A, 0x7075}));
    EXPECT_EQ(BlockIds(entry.localExtra), (std::vector<std::uint16_t>{0x7075}));
    const std::string ntfs = BlockData(entry.centralExtra, 0x000A);
    ASSERT_EQ(ntfs.size(), 32u);
    // Four reserved bytes, then attribute tag 1 with size 0x18: three times of 8 bytes, which
    // makes 32 bytes in all. The explicit length keeps the NULs in the expected string.
    EXPECT_EQ(ntfs.substr(0, 8), std::string("\0\0\0\0\x01\0\x18\0", 8));
    std::uint64_t times[3];
    std::memcpy(times, ntfs.data() + 8, sizeof(times));
    // Counted in units of 100 ns since 1601, in UTC. DOS times carry no zone, and the 09:30 in the
    // headers is this same moment at UTC+8.
    EXPECT_EQ(times[0], 134180982000000000ull);  // 2026-03-16 01:30:00 UTC
    EXPECT_EQ(times[1], times[0]);
    EXPECT_EQ(times[2], times[0]);

    std::string utf8;
    ASSERT_TRUE(GbkToUtf8(entry.name, utf8));
    // The CRC covers the GBK name as the header holds it, not the UTF-8 text that follows. It ties
    // the block to that name, so changing the name bytes means recomputing it.
    const std::uint32_t nameCrc =
        static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(entry.name.data()),
                                         static_cast<uInt>(entry.name.size())));
    // Version 1, the CRC in four little-endian bytes, then the UTF-8 name without a terminator: 13
    // bytes for "Norvane/".
    std::string expected(1, '\x01');
    expected.append(reinterpret_cast<const char*>(&nameCrc), 4);
    expected += utf8;
    EXPECT_EQ(BlockData(entry.centralExtra, 0x7075), expected);
    EXPECT_EQ(BlockData(entry.localExtra, 0x7075), expected);
  }
}

TEST_F(ProductArchive, UnpacksIntactWithTheProgramInPlace) {
  for (const CatalogEntry& entry : catalog_.entries) {
    if (IsDirectoryName(entry.name)) {
      continue;
    }
    SCOPED_TRACE(DisplayName(entry.name));
    const std::string content = Inflate(archive_, entry.dataOffset, entry.central.compressedSize,
                                        entry.central.uncompressedSize);
    EXPECT_EQ(
        crc32(0, reinterpret_cast<const Bytef*>(content.data()), static_cast<uInt>(content.size())),
        entry.central.crc32);
    if (entry.name == "Norvane/Norvane.exe") {
      EXPECT_EQ(content, std::string(kProgramBytes, sizeof(kProgramBytes)));
    }
  }
}

TEST_F(ProductArchive, EndsWithItsEndRecordAndNoComment) {
  // Guards the subtraction below, which would wrap around for a shorter archive. 22 bytes is the
  // end record without a comment.
  ASSERT_GE(archive_.size(), 22u);
  EXPECT_EQ(catalog_.endRecordOffset, archive_.size() - 22);
  EXPECT_EQ(catalog_.end.commentLength, 0);
  EXPECT_EQ(catalog_.end.entriesTotal, 59);
  // The directory ends exactly where the end record starts, with no gap between them.
  EXPECT_EQ(catalog_.end.centralDirectoryOffset + catalog_.end.centralDirectorySize,
            catalog_.endRecordOffset);
}

TEST(ProductGenerator, FailsWithoutTheProgram) {
  std::vector<ProductEntry> entries;
  std::string error;
  EXPECT_FALSE(MakeProductEntries("no-such-Norvane.exe", entries, error));
  // The message has to name the path that could not be used.
  EXPECT_NE(error.find("no-such-Norvane.exe"), std::string::npos);
}

}  // namespace
