// What the system says of this process's place: the temporary folder within
// the buffer a caller promises, and the processors of the affinity mask.
#include <windows.h>

#include <string>

#include <gtest/gtest.h>

#include "win/ProcessorCount.h"
#include "win/TemporaryFolder.h"

namespace {

TEST(TemporaryFolderTest, TheFolderWithItsBackslashOrNoneWhenItDoesNotFit) {
  wchar_t expected[MAX_PATH + 1] = {};
  const DWORD length = GetTempPathW(MAX_PATH + 1, expected);
  ASSERT_GT(length, 3u);
  const std::wstring folder = TemporaryFolderPath(MAX_PATH + 1);
  EXPECT_EQ(folder, std::wstring(expected, length));
  EXPECT_EQ(folder.back(), L'\\');
  // The buffer that holds it exactly, terminator included, and one unit
  // less.
  EXPECT_EQ(TemporaryFolderPath(length + 1), folder);
  EXPECT_EQ(TemporaryFolderPath(length), L"");
  EXPECT_EQ(TemporaryFolderPath(1), L"");
}

TEST(ProcessorCountTest, TheProcessorsOfTheAffinityMask) {
  DWORD_PTR process = 0;
  DWORD_PTR system = 0;
  ASSERT_TRUE(GetProcessAffinityMask(GetCurrentProcess(), &process, &system));
  const unsigned all = ProcessorCountOfProcess();
  EXPECT_GE(all, 1u);
  const DWORD_PTR lowest = process & (~process + 1);
  if (!SetProcessAffinityMask(GetCurrentProcess(), lowest))
    GTEST_SKIP() << "the affinity cannot be narrowed here: " << GetLastError();
  const unsigned one = ProcessorCountOfProcess();
  ASSERT_TRUE(SetProcessAffinityMask(GetCurrentProcess(), process));
  EXPECT_EQ(one, 1u);
  EXPECT_EQ(ProcessorCountOfProcess(), all);
}

}  // namespace
