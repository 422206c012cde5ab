// Recognition by the first 32 bytes: the local header signature and the
// signed 32-bit value at offset 24 (upper size half and name length).
#include <windows.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "archive/ZipSignature.h"
#include "tests/support/FileTree.h"
#include "tests/support/ZipFixture.h"

namespace {

// A local header of 32 bytes: signature, then zeros up to offset 22, the
// 32-bit word at 22 (uncompressed size), the name length at 26.
ByteBlock Header(std::uint32_t signature, std::uint32_t uncompressedSize,
                 std::uint16_t nameLength) {
  ByteBlock bytes(32, 0);
  PutLe32(bytes, 0, signature);
  PutLe32(bytes, 22, uncompressedSize);
  PutLe16(bytes, 26, nameLength);
  return bytes;
}

ByteBlock Truncated(ByteBlock bytes, std::size_t length) {
  bytes.resize(length);
  return bytes;
}

TEST(ZipSignatureTest, FirstBytesDecide) {
  struct Case {
    const char* what;
    ByteBlock bytes;
    bool looksLikeZip;
  };
  const std::vector<Case> cases = {
      {"name of one byte, size 0", Header(0x04034B50, 0, 1), true},
      {"name of 32,767 bytes", Header(0x04034B50, 0, 0x7FFF), true},
      {"name of 32,768 bytes makes the value negative", Header(0x04034B50, 0, 0x8000), false},
      {"empty name, size below 65,536", Header(0x04034B50, 0xFFFF, 0), false},
      {"empty name, size 65,536", Header(0x04034B50, 0x10000, 0), true},
      {"other signature", Header(0x04034B51, 0, 8), false},
      {"end record first", Header(0x06054B50, 0, 8), false},
      {"31 bytes", Truncated(Header(0x04034B50, 0, 8), 31), false},
      {"empty file", {}, false},
  };
  ScratchDirectory scratch("signature-scratch");
  for (const Case& c : cases) {
    const std::string path = scratch / "probe.bin";
    ASSERT_TRUE(WriteFixtureFile(path, c.bytes));
    EXPECT_EQ(LooksLikeZipArchive(path), c.looksLikeZip) << c.what;
    // Closed again: the probe can be deleted at once.
    EXPECT_TRUE(DeleteFileA(path.c_str())) << c.what;
  }
  EXPECT_FALSE(LooksLikeZipArchive(scratch / "missing.zip"));
  EXPECT_FALSE(LooksLikeZipArchive(scratch.Path()));
}

}  // namespace
