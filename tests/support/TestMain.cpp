// The main of every test executable. Before any test runs it checks the
// bench: the Wine process must have the ANSI code page 936 of the Chinese
// Windows the installer is made for, or every GBK test would mislead. A test
// run made for another code page names it in NORVANE_TEST_CODE_PAGE (and
// its locale in NORVANE_LOCALE), and is held to that one instead.
#include <windows.h>

#include <cstdio>
#include <cstdlib>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
  const char* named = std::getenv("NORVANE_TEST_CODE_PAGE");
  const unsigned expected = named != nullptr ? std::strtoul(named, nullptr, 10) : 936;
  if (GetACP() != expected) {
    std::fprintf(stderr,
                 "test bench: the process ANSI code page is %u, not %u. Run the tests "
                 "through tools/test.sh (it sets the locale of each run) and check that "
                 "its locale is generated (locale -a).\n",
                 GetACP(), expected);
    return 1;
  }
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
