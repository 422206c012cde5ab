/*
 * Compares the product archive embedded in this program with the archive file at
 * NORVANE_PRODUCT_ARCHIVE_PATH. The embedded bytes must equal the file, lie in read-only memory of
 * the executable's own image, and give the same file again when written out by one WriteFile call.
 * ReadWholeFile supplies the disk side of both comparisons, and WordAt picks out the ZIP
 * signatures in the written copy.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "payload/ArchiveBytes.h"
#include "win/UniqueHandle.h"

namespace {

// The whole file, or an empty block when it cannot be read.
ByteBlock ReadWholeFile(const char* path) {
  UniqueHandle file(CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
  LARGE_INTEGER size{};
  if (!file.Valid() || !GetFileSizeEx(file.Get(), &size)) {
    return {};
  }
  // Filled with garbage, so that bytes the read leaves out show.
  ByteBlock bytes(static_cast<std::size_t>(size.QuadPart), 0xCD);
  DWORD read = 0;
  // A short read counts as a failure too, so callers never compare a partly filled block.
  if (!ReadFile(file.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr) ||
      read != bytes.size()) {
    return {};
  }
  return bytes;
}

// Copies the word because the offset need not be aligned. The caller must make sure that four
// bytes follow it. In little-endian order the bytes 50 4B 03 04 give 0x04034B50.
std::uint32_t WordAt(const ByteBlock& bytes, std::size_t offset) {
  std::uint32_t word = 0;
  std::memcpy(&word, bytes.data() + offset, sizeof(word));
  return word;
}

TEST(ArchiveBytes, HoldsTheArchiveFileWithItsExactLength) {
  const ByteBlock archive = ReadWholeFile(NORVANE_PRODUCT_ARCHIVE_PATH);
  ASSERT_FALSE(archive.empty()) << NORVANE_PRODUCT_ARCHIVE_PATH;
  EXPECT_EQ(ArchiveBytes.countWord, 1u);
  // The lengths must agree before the comparison below, which walks archive.size() bytes of the
  // embedded data without a bound of its own.
  ASSERT_EQ(ArchiveBytes.length, archive.size());
  const std::uint8_t* embedded = StoredBytes(ArchiveBytes);
  EXPECT_TRUE(std::equal(archive.begin(), archive.end(), embedded));
}

TEST(ArchiveBytes, IsReadOnlyDataOfTheProgramImage) {
  MEMORY_BASIC_INFORMATION region{};
  ASSERT_NE(VirtualQuery(&ArchiveBytes, &region, sizeof(region)), 0u);
  // A module handle is the base address of its image, so equality places the data inside the
  // executable.
  EXPECT_EQ(region.AllocationBase, static_cast<void*>(GetModuleHandleA(nullptr)));
  EXPECT_EQ(region.Type, static_cast<DWORD>(MEM_IMAGE));
  EXPECT_EQ(region.Protect, static_cast<DWORD>(PAGE_READONLY));
  // The last byte of the archive lies in the image too.
  ASSERT_NE(
      VirtualQuery(StoredBytes(ArchiveBytes) + ArchiveBytes.length - 1, &region, sizeof(region)),
      0u);
  EXPECT_EQ(region.AllocationBase, static_cast<void*>(GetModuleHandleA(nullptr)));
  EXPECT_EQ(region.Protect, static_cast<DWORD>(PAGE_READONLY));
}

TEST(ArchiveBytes, WrittenOutInOneWriteIsTheArchiveByteForByte) {
  const char path[] = "payload-test-Norvane.zip";
  {
    // Opened without sharing, so the inner scope must close it before ReadWholeFile can open the
    // copy.
    UniqueHandle file(CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL, nullptr));
    ASSERT_TRUE(file.Valid());
    DWORD written = 0;
    ASSERT_TRUE(
        WriteFile(file.Get(), StoredBytes(ArchiveBytes), ArchiveBytes.length, &written, nullptr));
    EXPECT_EQ(written, ArchiveBytes.length);
  }
  const ByteBlock copy = ReadWholeFile(path);
  DeleteFileA(path);
  ASSERT_EQ(copy.size(), ArchiveBytes.length);
  EXPECT_TRUE(copy == ReadWholeFile(NORVANE_PRODUCT_ARCHIVE_PATH));
  // An end record takes 22 bytes and a local header 30. The check also keeps the subtraction below
  // from wrapping.
  ASSERT_GE(copy.size(), 22u + 30u);
  EXPECT_EQ(WordAt(copy, 0), 0x04034B50u);  // the first entry's local header
  // The end record is the last 22 bytes only when the archive has no comment, which the two zero
  // bytes at its end confirm.
  const std::size_t endRecord = copy.size() - 22;
  EXPECT_EQ(WordAt(copy, endRecord), 0x06054B50u);
  EXPECT_EQ(copy[endRecord + 20], 0);  // comment length 0
  EXPECT_EQ(copy[endRecord + 21], 0);
}

}  // namespace
