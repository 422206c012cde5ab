// The forms of a wide path: the extended-length prefix for drive and UNC
// paths (and where it is left alone), the length from which LongPathForm
// takes it, the prefix taken off again, and the final backslash and the
// folder part.
#include "win/WidePath.h"

#include <windows.h>

#include <string>

#include <gtest/gtest.h>

namespace {

// The last four cases come back unchanged: "C:a" depends on the drive's current folder, "a\b" on
// the current folder and "\a" on the current drive, and an extended path is not resolved against
// any of them.
TEST(WidePathTest, TheExtendedFormPrefixesDriveAndUncPathsOnly) {
  const struct {
    const wchar_t* path;
    const wchar_t* extended;
  } cases[] = {
      {L"C:\\a\\b.txt", L"\\\\?\\C:\\a\\b.txt"},
      {L"C:\\", L"\\\\?\\C:\\"},
      {L"\\\\server\\share\\a", L"\\\\?\\UNC\\server\\share\\a"},
      {L"\\\\?\\C:\\a", L"\\\\?\\C:\\a"},
      {L"\\\\?\\UNC\\server\\share\\a", L"\\\\?\\UNC\\server\\share\\a"},
      {L"\\\\.\\pipe\\x", L"\\\\.\\pipe\\x"},
      // Not absolute: the prefix would stop the system resolving them.
      {L"C:a", L"C:a"},
      {L"a\\b", L"a\\b"},
      {L"\\a", L"\\a"},
      {L"", L""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ExtendedPathForm(c.path), c.extended) << testing::PrintToString(c.path);
}

TEST(WidePathTest, TheLongFormStartsAtMaxPathUnits) {
  // 3 units and 256 more make 259, the longest path that still fits a MAX_PATH buffer of 260 with
  // its terminator. One more unit brings the prefix.
  const std::wstring drive = L"C:\\" + std::wstring(MAX_PATH - 4, L'a');
  ASSERT_EQ(drive.size(), MAX_PATH - 1u);
  // 6 units and 254 more make 260, so the whole path is just over the limit and its first 259
  // units just under it.
  const std::wstring unc = L"\\\\s\\h\\" + std::wstring(MAX_PATH - 6, L'a');
  ASSERT_EQ(unc.size(), MAX_PATH + 0u);
  // Length alone does not bring the prefix: a relative path of 260 units stays as it is, and a
  // path that has the prefix does not get a second one.
  const struct {
    std::wstring path;
    std::wstring longForm;
  } cases[] = {
      {drive, drive},
      {drive + L"b", L"\\\\?\\" + drive + L"b"},
      {unc.substr(0, MAX_PATH - 1), unc.substr(0, MAX_PATH - 1)},
      {unc, L"\\\\?\\UNC\\" + unc.substr(2)},
      {L"\\\\?\\" + drive + L"b", L"\\\\?\\" + drive + L"b"},
      {std::wstring(MAX_PATH, L'r'), std::wstring(MAX_PATH, L'r')},
  };
  for (const auto& c : cases)
    EXPECT_EQ(LongPathForm(c.path), c.longForm) << c.path.size();
}

TEST(WidePathTest, ThePlainFormTakesThePrefixOff) {
  const struct {
    const wchar_t* path;
    const wchar_t* plain;
  } cases[] = {
      {L"\\\\?\\C:\\a", L"C:\\a"},
      {L"\\\\?\\UNC\\server\\share\\a", L"\\\\server\\share\\a"},
      {L"\\\\server\\share\\a", L"\\\\server\\share\\a"},
      {L"C:\\a", L"C:\\a"},
      {L"\\\\.\\pipe\\x", L"\\\\.\\pipe\\x"},
      {L"", L""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PlainPathForm(c.path), c.plain) << testing::PrintToString(c.path);
    // Starts from the plain column, so the device path and the empty string, which neither
    // function changes, must survive as well.
    EXPECT_EQ(PlainPathForm(ExtendedPathForm(c.plain)), c.plain) << "round trip";
  }
}

TEST(WidePathTest, FinalBackslashAndFolderPart) {
  // One backslash at most is added or taken: "a\\" keeps its two with WithFinalBackslash and loses
  // one without. The folder part ends before the last backslash, so "C:\a" gives "C:" with no
  // backslash, and a bare name gives nothing.
  const struct {
    const wchar_t* path;
    const wchar_t* with;
    const wchar_t* without;
    const wchar_t* folder;
  } cases[] = {
      {L"C:\\a\\b.txt", L"C:\\a\\b.txt\\", L"C:\\a\\b.txt", L"C:\\a"},
      {L"C:\\a\\", L"C:\\a\\", L"C:\\a", L"C:\\a"},
      {L"C:\\a", L"C:\\a\\", L"C:\\a", L"C:"},
      {L"C:\\", L"C:\\", L"C:", L"C:"},
      {L"\\", L"\\", L"", L""},
      {L"a\\\\", L"a\\\\", L"a\\", L"a\\"},
      {L"name", L"name\\", L"name", L""},
      {L"", L"\\", L"", L""},
  };
  for (const auto& c : cases) {
    const std::wstring path = c.path;
    EXPECT_EQ(WithFinalBackslash(path), c.with) << testing::PrintToString(c.path);
    EXPECT_EQ(WithoutFinalBackslash(path), c.without) << testing::PrintToString(c.path);
    EXPECT_EQ(FolderPartOf(path), c.folder) << testing::PrintToString(c.path);
  }
}

}  // namespace
