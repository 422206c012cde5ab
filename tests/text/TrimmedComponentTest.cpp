/*
 * Checks the search for path components that Windows would shorten by dropping spaces and dots at
 * their end. Components are cut at both kinds of slash; empty ones, "." and ".." pass, but "..."
 * and ".. " do not. Leading spaces and inner dots are no reason to report a path.
 */
#include "text/TrimmedComponent.h"

#include <gtest/gtest.h>

TEST(TrimmedComponent, ATrailingSpaceOrDotAnywhereAndNothingElse) {
  struct Case {
    const wchar_t* path;
    bool trimmed;
  } cases[] = {
      {L"C:\\Soft", false},
      {L"C:\\Soft ", true},
      {L"C:\\Soft.", true},
      {L"C:\\Soft \\Norvane", true},
      {L"C:\\Soft./Norvane", true},
      {L"C:\\Soft\\", false},
      {L"C:\\Soft\\\\x//y", false},
      {L"C:\\a\\.\\b\\..\\c", false},
      {L"..\\..\\x", false},
      {L".", false},
      {L"...", true},
      {L"C:\\. ", true},
      {L"C:\\.. \\x", true},
      {L"C:\\a b\\.c\\d.e", false},
      {L" C:\\a", false},
      {L"\\\\server\\share\\x", false},
      {L"C:\\Program Files\\\x8BFA\x6587 ", true},
      // 乗 is 0x81 0x5C in GBK: in UTF-16 it is one unit, never a separator.
      {L"C:\\\x4E57.", true},
      {L"", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(HasTrimmedComponent(c.path), c.trimmed)
        << testing::PrintToString(std::wstring(c.path));
}
