// Whether the desktop shortcut still names the program it was made for, read
// back through the shell's shortcut object, and its deletion.
#include "shell/ShortcutRemoval.h"

#include <windows.h>

#include <string>

#include <gtest/gtest.h>

#include "shell/DesktopShortcut.h"
#include "tests/support/FileTree.h"
#include "tests/support/ShortcutFile.h"
#include "text/TextConversion.h"

namespace {

constexpr char kName[] = "NorvaneRemovalCase";

std::wstring ShortcutPath() {
  return DesktopDirectory() + L"\\NorvaneRemovalCase.lnk";
}

class ShortcutRemovalTest : public testing::Test {
 protected:
  void SetUp() override {
    DeleteFileW(ShortcutPath().c_str());
    // "<scratch>\诺文 软件\Norvane.exe", a real file with a short form.
    ASSERT_TRUE(GbkToWideExact(scratch.Path() + "\\\xC5\xB5\xCE\xC4 \xC8\xED\xBC\xFE", folder));
    ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr));
    program = folder + L"\\Norvane.exe";
    const HANDLE file =
        CreateFileW(program.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    CloseHandle(file);
    ASSERT_TRUE(WideToGbkExact(program, target));
  }
  void TearDown() override { DeleteFileW(ShortcutPath().c_str()); }

  ScratchDirectory scratch{"shortcut-removal-case"};
  std::wstring folder;
  std::wstring program;
  AnsiText target;
};

TEST_F(ShortcutRemovalTest, NamesItsTargetInAnyLetterCaseAndByItsShortForm) {
  EXPECT_FALSE(DesktopShortcutNames(kName, target));  // none there
  ASSERT_TRUE(CreateDesktopShortcut(kName, "C:\\Other\\Norvane.exe"));
  EXPECT_FALSE(DesktopShortcutNames(kName, target));

  ASSERT_TRUE(CreateDesktopShortcut(kName, target));
  EXPECT_TRUE(DesktopShortcutNames(kName, target));
  AnsiText upper = target;
  for (char& c : upper)
    c = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
  EXPECT_TRUE(DesktopShortcutNames(kName, upper));

  // A link that holds the target by its short form, as the writers give it
  // where the process code page cannot hold the long one.
  wchar_t shortForm[MAX_PATH] = {};
  ASSERT_NE(GetShortPathNameW(program.c_str(), shortForm, MAX_PATH), 0u);
  ASSERT_NE(std::wstring(shortForm), program);
  AnsiText shortTarget;
  ASSERT_TRUE(WideToGbkExact(shortForm, shortTarget));
  ASSERT_TRUE(CreateDesktopShortcut(kName, shortTarget));
  EXPECT_TRUE(DesktopShortcutNames(kName, target));

  EXPECT_TRUE(DeleteDesktopShortcut(kName));
  EXPECT_EQ(GetFileAttributesW(ShortcutPath().c_str()), INVALID_FILE_ATTRIBUTES);
  EXPECT_TRUE(DeleteDesktopShortcut(kName));  // none left: nothing to do
}

}  // namespace
