// The uninstaller's copy folders in the temporary directory: each one new,
// and removed by a later run unless its program still runs.
#include "installation/UninstallerCopies.h"

#include <windows.h>

#include <string>

#include <gtest/gtest.h>

#include "tests/support/FileTree.h"
#include "tests/support/UnixLink.h"

namespace {

std::wstring Wide(const std::string& ansi) {
  wchar_t wide[MAX_PATH * 2] = {};
  MultiByteToWideChar(CP_ACP, 0, ansi.c_str(), -1, wide, MAX_PATH * 2);
  return wide;
}

bool WriteProgram(const std::wstring& path) {
  const HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE)
    return false;
  CloseHandle(file);
  return true;
}

class UninstallerCopiesTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(CreateDirectoryA(scratch.Path().c_str(), nullptr) ||
                GetLastError() == ERROR_ALREADY_EXISTS);
    const std::wstring temporary = Wide(scratch.Path()) + L"\\";
    SetEnvironmentVariableW(L"TMP", temporary.c_str());
    SetEnvironmentVariableW(L"TEMP", temporary.c_str());
  }
  void TearDown() override {
    SetEnvironmentVariableW(L"TMP", nullptr);
    SetEnvironmentVariableW(L"TEMP", nullptr);
  }
  ScratchDirectory scratch{"uninstaller-copies-case"};
};

TEST_F(UninstallerCopiesTest, EachFolderIsNewAndLaterRunsRemoveTheIdleOnes) {
  const std::wstring first = CreateUninstallerCopyFolder();
  const std::wstring second = CreateUninstallerCopyFolder();
  ASSERT_FALSE(first.empty());
  ASSERT_FALSE(second.empty());
  EXPECT_NE(first, second);
  EXPECT_EQ(first.back(), L'\\');
  EXPECT_EQ(first.rfind(Wide(scratch.Path()) + L"\\NorvaneUninstall-", 0), 0u);
  EXPECT_EQ(UninstallerCopyPath(first), first + L"Uninstall.exe");

  // A copy whose program is held (as a running image holds it) stays; an
  // idle one goes with its program; an empty one goes; other folders and
  // files of the temporary directory stay.
  const HANDLE held = CreateFileW(UninstallerCopyPath(first).c_str(), GENERIC_WRITE, 0, nullptr,
                                  CREATE_NEW, 0, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  ASSERT_TRUE(WriteProgram(UninstallerCopyPath(second)));
  const std::wstring empty = CreateUninstallerCopyFolder();
  ASSERT_TRUE(CreateDirectoryA((scratch / "NorvaneOther").c_str(), nullptr));
  ASSERT_TRUE(WriteWholeFile(scratch / "NorvaneUninstall-file", "not a folder"));
  RemoveStaleUninstallerCopies();
  EXPECT_NE(GetFileAttributesW(first.c_str()), INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(GetFileAttributesW(second.c_str()), INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(GetFileAttributesW(empty.c_str()), INVALID_FILE_ATTRIBUTES);
  EXPECT_TRUE(PathExists(scratch / "NorvaneOther"));
  EXPECT_TRUE(PathExists(scratch / "NorvaneUninstall-file"));
  CloseHandle(held);
  RemoveStaleUninstallerCopies();
  EXPECT_EQ(GetFileAttributesW(first.c_str()), INVALID_FILE_ATTRIBUTES);
}

// Only the exact name form counts: other names that the search pattern
// also matches keep their programs, and so does a link of the exact form
// (a Unix link here, the only kind Wine makes) with what it points to.
TEST_F(UninstallerCopiesTest, OnlyFoldersOfTheExactNameFormAndNoLinkAreTouched) {
  const char* lookAlikes[] = {"NorvaneUninstall-1234567", "NorvaneUninstall-123456789",
                              "NorvaneUninstall-abcdef01", "NorvaneUninstall-ABCDEF0G",
                              "NorvaneUninstall-ABCDEF01 x"};
  for (const char* name : lookAlikes) {
    ASSERT_TRUE(CreateDirectoryA((scratch / name).c_str(), nullptr)) << name;
    ASSERT_TRUE(WriteWholeFile(scratch / name + "\\Uninstall.exe", "someone's")) << name;
  }
  const std::string pointedTo = scratch / "pointed-to";
  ASSERT_TRUE(CreateDirectoryA(pointedTo.c_str(), nullptr));
  ASSERT_TRUE(WriteWholeFile(pointedTo + "\\Uninstall.exe", "someone's"));
  const std::string linkName = "NorvaneUninstall-0123ABCD";
  {
    const ScopedUnixLink link(UnixPathOf(Wide(pointedTo)), UnixPathOf(Wide(scratch / linkName)),
                              Wide(scratch / linkName));
    ASSERT_TRUE(link.Made());
    RemoveStaleUninstallerCopies();
    EXPECT_TRUE(PathExists(scratch / linkName + "\\Uninstall.exe"));
  }
  for (const char* name : lookAlikes)
    EXPECT_TRUE(PathExists(scratch / name + "\\Uninstall.exe")) << name;
  EXPECT_TRUE(PathExists(pointedTo + "\\Uninstall.exe"));
}

}  // namespace
