// The Apps entry as the platform's registry functions read it back, its
// snapshot and restore for a failed installation, and its removal only for
// the installation it names.
#include "installation/AppsEntry.h"

#include <windows.h>

#include <string>

#include <gtest/gtest.h>

#include "tests/support/AppsEntryValues.h"
#include "tests/support/FileTree.h"

namespace {

// "D:\诺文 软件\Norvane\": GBK and a space.
const AnsiText kProductFolder = "D:\\\xC5\xB5\xCE\xC4 \xC8\xED\xBC\xFE\\Norvane\\";
const std::wstring kWideProductFolder = L"D:\\\x8BFA\x6587 \x8F6F\x4EF6\\Norvane";

class AppsEntryTest : public testing::Test {
 protected:
  void SetUp() override { DeleteAppsEntry(); }
  void TearDown() override { DeleteAppsEntry(); }
};

TEST_F(AppsEntryTest, EveryValueReadsBackThroughTheWideFunctions) {
  ASSERT_TRUE(WriteAppsEntry(AppsEntryFor(kProductFolder, "1.0.0.0", 25601)));
  EXPECT_EQ(AppsEntryText(L"DisplayName"), L"Norvane");
  EXPECT_EQ(AppsEntryText(L"DisplayIcon"), kWideProductFolder + L"\\Norvane.exe");
  EXPECT_EQ(AppsEntryText(L"InstallLocation"), kWideProductFolder);
  EXPECT_EQ(AppsEntryText(L"UninstallString"), L"\"" + kWideProductFolder + L"\\Uninstall.exe\"");
  EXPECT_EQ(AppsEntryText(L"QuietUninstallString"),
            L"\"" + kWideProductFolder + L"\\Uninstall.exe\" /S");
  EXPECT_EQ(AppsEntryText(L"DisplayVersion"), L"1.0.0.0");
  EXPECT_EQ(AppsEntryText(L"Publisher"), L"Norvane");
  EXPECT_EQ(AppsEntryNumber(L"EstimatedSize"), 25601u);
  EXPECT_EQ(AppsEntryNumber(L"NoModify"), 1u);
  EXPECT_EQ(AppsEntryNumber(L"NoRepair"), 1u);
  EXPECT_EQ(AppsEntryLocation(), kProductFolder.substr(0, kProductFolder.size() - 1));
}

TEST_F(AppsEntryTest, ARestoredSnapshotIsTheKeyAsItWas) {
  // No key before: the restore deletes the one written since.
  const AppsEntrySnapshot none = SnapshotAppsEntry();
  EXPECT_EQ(none, std::nullopt);
  ASSERT_TRUE(WriteAppsEntry(AppsEntryFor(kProductFolder, "1.0.0.0", 1)));
  EXPECT_TRUE(RestoreAppsEntry(none));
  EXPECT_FALSE(AppsEntryExists());

  // An earlier installation's key, with a value of its own: back exactly,
  // without the values the failed installation added.
  ASSERT_TRUE(WriteAppsEntry(AppsEntryFor("E:\\old\\Norvane\\", "0.9", 7)));
  const DWORD extra = 5;
  HKEY key = nullptr;
  ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, kAppsEntrySubkey, 0, KEY_SET_VALUE, &key),
            ERROR_SUCCESS);
  RegSetValueExW(key, L"Custom", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&extra),
                 sizeof(extra));
  RegDeleteValueW(key, L"NoRepair");
  RegCloseKey(key);
  const AppsEntrySnapshot earlier = SnapshotAppsEntry();
  ASSERT_TRUE(earlier.has_value());
  ASSERT_TRUE(WriteAppsEntry(AppsEntryFor(kProductFolder, "1.0.0.0", 25601)));
  EXPECT_TRUE(RestoreAppsEntry(earlier));
  EXPECT_EQ(SnapshotAppsEntry(), earlier);
  EXPECT_EQ(AppsEntryText(L"InstallLocation"), L"E:\\old\\Norvane");
  EXPECT_EQ(AppsEntryNumber(L"Custom"), 5u);
  EXPECT_EQ(AppsEntryNumber(L"NoRepair"), std::nullopt);
}

// The entry of another installation whose uninstaller stands stays; the
// entry that names this folder (however spelled) goes, and so does one whose
// uninstaller no longer exists.
TEST_F(AppsEntryTest, RemovedOnlyForTheInstallationItNamesOrWhenItsUninstallerIsGone) {
  const ScratchDirectory scratch("apps-entry-case");
  const AnsiText here = scratch / "\xB1\xBE\xB5\xD8\\";  // "本地\"
  const AnsiText other = scratch / "other\\";
  ASSERT_TRUE(CreateDirectoryA(here.c_str(), nullptr));
  ASSERT_TRUE(CreateDirectoryA(other.c_str(), nullptr));
  ASSERT_TRUE(WriteWholeFile(other + "Uninstall.exe", "another installation's"));
  EXPECT_TRUE(RemoveAppsEntryOf(here));  // no key: nothing to do

  ASSERT_TRUE(WriteAppsEntry(AppsEntryFor(other, "1.0.0.0", 1)));
  EXPECT_TRUE(RemoveAppsEntryOf(here));
  EXPECT_TRUE(AppsEntryExists()) << "another installation's entry went";

  char shortName[MAX_PATH] = {};
  ASSERT_NE(GetShortPathNameA(here.substr(0, here.size() - 1).c_str(), shortName, MAX_PATH), 0u);
  for (const AnsiText& spelling : {here, AnsiText(shortName) + "\\"}) {
    ASSERT_TRUE(WriteAppsEntry(AppsEntryFor(spelling, "1.0.0.0", 1)));
    EXPECT_TRUE(RemoveAppsEntryOf(here));
    EXPECT_FALSE(AppsEntryExists()) << spelling;
  }
  // The folder named in another letter case is the same folder, even where
  // it no longer stands.
  ASSERT_TRUE(WriteAppsEntry(AppsEntryFor(kProductFolder, "1.0.0.0", 1)));
  EXPECT_TRUE(RemoveAppsEntryOf("d:\\\xC5\xB5\xCE\xC4 \xC8\xED\xBC\xFE\\NORVANE\\"));
  EXPECT_FALSE(AppsEntryExists());

  // Moved away: the entry names an uninstaller that is gone.
  ASSERT_TRUE(WriteAppsEntry(AppsEntryFor(scratch / "moved\\", "1.0.0.0", 1)));
  EXPECT_TRUE(RemoveAppsEntryOf(here));
  EXPECT_FALSE(AppsEntryExists());
  ASSERT_TRUE(WriteAppsEntry(AppsEntryFor(other, "1.0.0.0", 1)));
  ASSERT_TRUE(DeleteFileA((other + "Uninstall.exe").c_str()));
  EXPECT_TRUE(RemoveAppsEntryOf(here));
  EXPECT_FALSE(AppsEntryExists());
}

}  // namespace
