// Taking the desktop shortcut away only while it names the program it was
// made for, read back through the shell's shortcut object.
#include "shell/ShortcutRemoval.h"

#include <windows.h>

#include <string>

#include <gtest/gtest.h>

#include "shell/DesktopShortcut.h"
#include "tests/support/ShortcutFile.h"
#include "text/TextConversion.h"

namespace {

// "C:\诺文 软件\Norvane\Norvane.exe"
const AnsiText kTarget = "C:\\\xC5\xB5\xCE\xC4 \xC8\xED\xBC\xFE\\Norvane\\Norvane.exe";
constexpr char kName[] = "NorvaneRemovalCase";

std::wstring ShortcutPath() {
  return DesktopDirectory() + L"\\NorvaneRemovalCase.lnk";
}

AnsiText ShortcutPathText() {
  const std::wstring path = ShortcutPath();
  return WideToText(WideBlockOfUnits(path.data(), path.size()));
}

class ShortcutRemovalTest : public testing::Test {
 protected:
  void SetUp() override { DeleteFileW(ShortcutPath().c_str()); }
  void TearDown() override { DeleteFileW(ShortcutPath().c_str()); }
};

TEST_F(ShortcutRemovalTest, ReadsTheTargetAsStored) {
  ASSERT_TRUE(CreateDesktopShortcut(kName, kTarget));
  const AnsiText path = ShortcutPathText();
  EXPECT_EQ(ReadShortcutTarget(path), kTarget);
  EXPECT_EQ(ReadShortcutTarget(path + ".missing"), std::nullopt);
}

TEST_F(ShortcutRemovalTest, GoesOnlyWhileItNamesTheTarget) {
  EXPECT_TRUE(RemoveDesktopShortcutTo(kName, kTarget));  // none there
  ASSERT_TRUE(CreateDesktopShortcut(kName, "C:\\Other\\Norvane.exe"));
  EXPECT_TRUE(RemoveDesktopShortcutTo(kName, kTarget));
  EXPECT_TRUE(ReadShortcutFile(ShortcutPath()).loaded) << "another program's shortcut went";
  ASSERT_TRUE(CreateDesktopShortcut(kName, kTarget));
  // The same file named in another letter case.
  EXPECT_TRUE(RemoveDesktopShortcutTo(
      kName, "c:\\\xC5\xB5\xCE\xC4 \xC8\xED\xBC\xFE\\NORVANE\\norvane.exe"));
  EXPECT_EQ(GetFileAttributesW(ShortcutPath().c_str()), INVALID_FILE_ATTRIBUTES);
}

}  // namespace
