// The installer's own archive, end to end through the host protocol.
#include <gtest/gtest.h>

#include "tests/zipcomponent/ComponentFixture.h"

namespace {

using ProductArchive = ComponentFixture;

std::string ProductArchivePath() {
  return NORVANE_PRODUCT_ARCHIVE_PATH;
}

TEST_F(ProductArchive, RaisesTheSixtyPercentagesAndUnpacksTheProduct) {
  // The values are 100 * i / 59 rounded down for i from 0 to 59: i = 13 gives 22 and i = 59 gives
  // 100. The whole sequence is compared, so a lost, repeated or reordered event fails the test.
  const std::vector<std::int32_t> expected = {
      0,  1,  3,  5,  6,  8,  10, 11, 13, 15, 16, 18, 20, 22, 23, 25, 27, 28, 30, 32,
      33, 35, 37, 38, 40, 42, 44, 45, 47, 49, 50, 52, 54, 55, 57, 59, 61, 62, 64, 66,
      67, 69, 71, 72, 74, 76, 77, 79, 81, 83, 84, 86, 88, 89, 91, 93, 94, 96, 98, 100};
  host.handler = [](ControlEventRecord&) {};
  const std::string archive = ProductArchivePath();
  // Typed with a trailing backslash, as a user may.
  const std::string destination = scratch + "\\install\\";
  // The cells hold text addresses, so both strings must stay alive and unchanged until Run
  // returns.
  ExtractCall call = CallFor(archive.c_str(), destination.c_str());
  EXPECT_EQ(call.Run(), 1);
  EXPECT_EQ(host.Percentages(), expected);
  const DWORD attributes = GetFileAttributesA((destination + "Norvane\\Norvane.exe").c_str());
  ASSERT_NE(attributes, INVALID_FILE_ATTRIBUTES);
  // Both bits must be clear: a folder of that name would pass the existence check too.
  EXPECT_EQ(attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY), 0u);
}

}  // namespace
