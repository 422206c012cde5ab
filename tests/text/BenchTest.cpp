// The test bench itself: every Wine process of the test run must have the
// ANSI code page of the Chinese Windows this installer is made for.
#include <windows.h>

#include <gtest/gtest.h>

TEST(Bench, ProcessAnsiCodePageIsGbk) {
  ASSERT_EQ(GetACP(), 936u)
      << "The Wine process does not run with code page 936. Run the tests through "
         "tools/test.sh, which sets LANG=zh_CN.UTF-8, and check that the zh_CN.UTF-8 "
         "locale is generated (locale -a).";
}
