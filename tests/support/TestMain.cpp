// The main of every test executable. Before any test runs it checks the
// bench: the Wine process must have the ANSI code page 936 of the Chinese
// Windows the installer is made for, or every GBK test would mislead.
#include <windows.h>

#include <cstdio>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
  if (GetACP() != 936) {
    std::fprintf(stderr,
                 "test bench: the process ANSI code page is %u, not 936. Run the tests "
                 "through tools/test.sh (it sets LANG=zh_CN.UTF-8) and check that the "
                 "zh_CN.UTF-8 locale is generated (locale -a).\n",
                 GetACP());
    return 1;
  }
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
