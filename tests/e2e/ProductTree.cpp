/*
 * Reads the build's product archive into a list held for the whole run and measures installed
 * trees against it. The archive reader fills that list on the first call of Product(); the pause
 * point's chunk count and the check of a destination both walk it in archive order, so an archive
 * that cannot be opened reaches them as an empty list. The record's rewriting uses none of this
 * and works on the installed file alone.
 */
#include "tests/e2e/ProductTree.h"

#include <windows.h>

#include <algorithm>
#include <string>

#include <gtest/gtest.h>
#include <unzip.h>

#include "tests/support/FileTree.h"

namespace {

std::vector<ProductEntry> ReadProduct(const std::string& archivePath) {
  std::vector<ProductEntry> entries;
  unzFile archive = unzOpen(archivePath.c_str());
  if (archive == nullptr)
    return entries;
  for (int status = unzGoToFirstFile(archive); status == UNZ_OK;
       status = unzGoToNextFile(archive)) {
    unz_file_info info{};
    char name[512] = {};
    if (unzGetCurrentFileInfo(archive, &info, name, sizeof(name), nullptr, 0, nullptr, 0) !=
        UNZ_OK) {
      // One unreadable header discards the entries gathered so far, so that a partial list does
      // not pass for the product.
      entries.clear();
      break;
    }
    ProductEntry entry;
    entry.path = name;
    // GBK trail bytes are 0x40 and up, so no "/" is half a character; a
    // backslash may be.
    entry.isDirectory = !entry.path.empty() && entry.path.back() == '/';
    // Only after the test for a directory: once "/" becomes a backslash, a name ending in such a
    // trail byte would look like a directory.
    std::replace(entry.path.begin(), entry.path.end(), '/', '\\');
    if (entry.isDirectory) {
      entry.path.pop_back();
    } else if (unzOpenCurrentFile(archive) == UNZ_OK) {
      entry.content.resize(info.uncompressed_size);
      int read = entry.content.empty()
                     ? 0
                     : unzReadCurrentFile(archive, entry.content.data(), info.uncompressed_size);
      // A short or failed read keeps the entry but empties its content, so a later comparison with
      // the installed file's bytes fails.
      if (read != static_cast<int>(info.uncompressed_size))
        entry.content.clear();
      unzCloseCurrentFile(archive);
    }
    entries.push_back(std::move(entry));
  }
  unzClose(archive);
  return entries;
}

}  // namespace

const std::vector<ProductEntry>& Product() {
  static const std::vector<ProductEntry> product = ReadProduct(NORVANE_PRODUCT_ARCHIVE_PATH);
  return product;
}

std::string ChunkPointHalfWayThrough(const std::string& path) {
  constexpr std::size_t kChunkSize = 16384;
  std::size_t chunks = 0;
  for (const ProductEntry& entry : Product()) {
    // Rounded up: 40000 bytes make 3 chunks, and after 5 earlier chunks the point is "chunk-7" (5
    // + (3 + 1) / 2). Directories and empty files add 0.
    const std::size_t own = (entry.content.size() + kChunkSize - 1) / kChunkSize;
    if (!entry.isDirectory && entry.path == path)
      return own == 0 ? std::string() : "chunk-" + std::to_string(chunks + (own + 1) / 2);
    chunks += own;
  }
  return {};
}

const ByteBlock& ArchiveFileBytes() {
  static const ByteBlock bytes = ReadWholeFile(NORVANE_PRODUCT_ARCHIVE_PATH);
  return bytes;
}

void ExpectProductIn(const std::string& destination) {
  const FileTreeSnapshot tree = SnapshotTree(destination);
  // With an empty list the loop below would check nothing.
  ASSERT_FALSE(Product().empty());
  // What the installation keeps beside the product: the uninstaller, byte
  // for byte the build's, and the installation's record.
  std::vector<std::string> expected = {kInstallationFiles[0], kInstallationFiles[1]};
  const auto uninstaller = tree.find(kInstallationFiles[0]);
  ASSERT_NE(uninstaller, tree.end()) << "no uninstaller";
  // Compared inside EXPECT_TRUE so that a failure does not print whole files.
  EXPECT_TRUE(uninstaller->second.content == ReadWholeFile(NORVANE_UNINSTALLER_PATH))
      << "the uninstaller differs from the build's";
  ASSERT_NE(tree.find(kInstallationFiles[1]), tree.end()) << "no record";
  for (const ProductEntry& entry : Product()) {
    SCOPED_TRACE(entry.path);
    expected.push_back(entry.path);
    auto found = tree.find(entry.path);
    ASSERT_NE(found, tree.end()) << "missing";
    EXPECT_EQ(found->second.isDirectory, entry.isDirectory);
    if (!entry.isDirectory) {
      EXPECT_TRUE(found->second.content == entry.content) << "content differs";
      EXPECT_EQ(found->second.attributes &
                    (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM),
                0u);
    }
  }
  std::vector<std::string> present;
  for (const auto& [path, entry] : tree)
    present.push_back(path);
  // Only expected is sorted, so the snapshot must yield its paths in ascending order; this
  // comparison is what catches files that belong to neither list.
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(present, expected);
}

bool RecordAsTheInstallerBeforeWroteIt(const std::string& destination) {
  const std::string path = destination + "\\Norvane\\Uninstall.dat";
  const ByteBlock bytes = ReadWholeFile(path);
  const std::string text(bytes.begin(), bytes.end());
  const std::string header = "NorvaneRecord 3\r\n";
  if (text.compare(0, header.size(), header) != 0)
    return false;
  std::string earlier = "NorvaneRecord 2\r\n";
  for (std::size_t start = header.size(); start < text.size();) {
    const std::size_t end = text.find("\r\n", start);
    // A last line without its line end is refused before anything is written, leaving the record
    // untouched.
    if (end == std::string::npos)
      return false;
    if (text.compare(start, 2, "T ") != 0)
      earlier += text.substr(start, end + 2 - start);
    // Steps over the two bytes of the line end: a line "T a" at 17 ends at 20, and the next starts
    // at 22.
    start = end + 2;
  }
  return WriteWholeFile(path, earlier);
}
