// The reader's file functions as minizip calls them: reads of every size at
// every position of the read-ahead window give the file's bytes, and the
// small reads of a header cost one ReadFile per window, not one per read.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "archive/HandleFileFunctions.h"
#include "tests/support/FileTree.h"

namespace {

constexpr std::size_t kFileSize = 3 * kReadAheadSize + 123;

std::string Pattern() {
  std::string bytes(kFileSize, '\0');
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    bytes[i] = static_cast<char>((i * 7 + i / 251) & 0xFF);
  }
  return bytes;
}

class HandleFileFunctionsTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(WriteWholeFile(scratch / "data.bin", content));
    functions.handle =
        UniqueHandle(CreateFileA((scratch / "data.bin").c_str(), GENERIC_READ, FILE_SHARE_READ,
                                 nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    ASSERT_TRUE(functions.handle.Valid());
    table = HandleFileFunctionTable(functions);
    stream = table.zopen64_file(table.opaque, nullptr, ZLIB_FILEFUNC_MODE_READ);
    ASSERT_NE(stream, nullptr);
  }

  // Reads size bytes at offset through the table, into a buffer of garbage.
  std::string ReadAt(std::uint64_t offset, std::size_t size, uLong& got) {
    EXPECT_EQ(table.zseek64_file(table.opaque, stream, offset, ZLIB_FILEFUNC_SEEK_SET), 0);
    std::string buffer(size, '\xCC');
    got = table.zread_file(table.opaque, stream, buffer.data(), static_cast<uLong>(size));
    return buffer.substr(0, got);
  }

  bool Error() { return table.zerror_file(table.opaque, stream) != 0; }

  ScratchDirectory scratch{"handle_functions"};
  const std::string content = Pattern();
  HandleFileFunctions functions;
  zlib_filefunc64_def table{};
  voidpf stream = nullptr;
};

TEST_F(HandleFileFunctionsTest, ReadsGiveTheFileBytesWhereverTheyFallOnTheWindow) {
  struct Case {
    std::uint64_t offset;
    std::size_t size;
  };
  // Inside one window, across a window's end, ending exactly at it, a large
  // read starting inside the window, one starting outside it, the file's
  // last byte, and a seek back to the start.
  const Case cases[] = {
      {10, 20},
      {kReadAheadSize - 3, 7},
      {kReadAheadSize - 5, 5},
      {100, 2 * kReadAheadSize + 50},
      {2 * kReadAheadSize + 1, kReadAheadSize},
      {kFileSize - 1, 1},
      {0, 46},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "offset " << c.offset << ", size " << c.size);
    uLong got = 0;
    EXPECT_EQ(ReadAt(c.offset, c.size, got), content.substr(c.offset, c.size));
    EXPECT_EQ(got, c.size);
    EXPECT_EQ(table.ztell64_file(table.opaque, stream), c.offset + c.size);
  }
  EXPECT_FALSE(Error());
}

TEST_F(HandleFileFunctionsTest, ByteReadsOfAHeaderTakeOneReadFilePerWindow) {
  ASSERT_EQ(table.zseek64_file(table.opaque, stream, 0, ZLIB_FILEFUNC_SEEK_SET), 0);
  std::string read;
  for (std::size_t i = 0; i < 2 * kReadAheadSize; ++i) {
    unsigned char byte = 0xCC;
    ASSERT_EQ(table.zread_file(table.opaque, stream, &byte, 1), 1u);
    read += static_cast<char>(byte);
  }
  EXPECT_EQ(read, content.substr(0, 2 * kReadAheadSize));
  EXPECT_EQ(functions.reads, 2 * kReadAheadSize);
  EXPECT_EQ(functions.fileReads, 2u);
}

TEST_F(HandleFileFunctionsTest, EndOfFileAndReadsPastItAreShortAndAnError) {
  ASSERT_EQ(table.zseek64_file(table.opaque, stream, 0, ZLIB_FILEFUNC_SEEK_END), 0);
  EXPECT_EQ(table.ztell64_file(table.opaque, stream), kFileSize);
  EXPECT_FALSE(Error());

  uLong got = 0;
  EXPECT_EQ(ReadAt(kFileSize - 10, 30, got), content.substr(kFileSize - 10));
  EXPECT_EQ(got, 10u);
  EXPECT_TRUE(Error());
}

TEST_F(HandleFileFunctionsTest, ASeekBeforeTheStartFails) {
  ASSERT_EQ(table.zseek64_file(table.opaque, stream, 5, ZLIB_FILEFUNC_SEEK_SET), 0);
  EXPECT_EQ(
      table.zseek64_file(table.opaque, stream, static_cast<ZPOS64_T>(-6), ZLIB_FILEFUNC_SEEK_CUR),
      -1);
  EXPECT_TRUE(Error());
}

}  // namespace
