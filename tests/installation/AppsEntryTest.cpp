// The Apps entry as the platform's registry functions read it back, its
// snapshot and restore for a failed installation, and its removal only for
// the installation it names: each case for both scopes, the current user's
// below HKEY_CURRENT_USER and every user's below HKEY_LOCAL_MACHINE (32-bit
// view), neither touching the other.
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

struct ScopeCase {
  InstallationScope scope;  // the scope written
  EntryRoot root;           // where its key is read back
  EntryRoot other;          // the other scope's key, which stays as it was
};

class AppsEntryTest : public testing::TestWithParam<ScopeCase> {
 protected:
  void SetUp() override {
    DeleteAppsEntry(EntryRoot::kCurrentUser);
    DeleteAppsEntry(EntryRoot::kMachine);
    // The other scope's entry, which no call here may change.
    ASSERT_TRUE(WriteAppsEntry(OtherScope(),
                               AppsEntryFor("F:\\Elsewhere\\Norvane\\", "0.1", 3, "20000101")));
  }
  void TearDown() override {
    EXPECT_EQ(AppsEntryText(L"InstallLocation", GetParam().other), L"F:\\Elsewhere\\Norvane");
    DeleteAppsEntry(EntryRoot::kCurrentUser);
    DeleteAppsEntry(EntryRoot::kMachine);
  }
  InstallationScope Scope() const { return GetParam().scope; }
  InstallationScope OtherScope() const {
    return Scope() == InstallationScope::kUser ? InstallationScope::kMachine
                                               : InstallationScope::kUser;
  }
  std::optional<std::wstring> Text(const wchar_t* name) const {
    return AppsEntryText(name, GetParam().root);
  }
  std::optional<DWORD> Number(const wchar_t* name) const {
    return AppsEntryNumber(name, GetParam().root);
  }
  bool Exists() const { return AppsEntryExists(GetParam().root); }
};

INSTANTIATE_TEST_SUITE_P(Scopes, AppsEntryTest,
                         testing::Values(ScopeCase{InstallationScope::kUser,
                                                   EntryRoot::kCurrentUser, EntryRoot::kMachine},
                                         ScopeCase{InstallationScope::kMachine, EntryRoot::kMachine,
                                                   EntryRoot::kCurrentUser}),
                         [](const testing::TestParamInfo<ScopeCase>& info) {
                           return std::string(ScopeName(info.param.scope));
                         });

TEST(InstallDateTest, EightDigitsYearMonthDay) {
  const struct {
    unsigned year, month, day;
    const char* text;
  } cases[] = {{2027, 1, 4, "20270104"}, {1999, 12, 31, "19991231"}, {2030, 10, 9, "20301009"}};
  for (const auto& c : cases)
    EXPECT_EQ(InstallDateText(c.year, c.month, c.day), c.text);
  EXPECT_EQ(TodaysInstallDate().size(), 8u);
}

TEST_P(AppsEntryTest, EveryValueReadsBackThroughTheWideFunctions) {
  ASSERT_TRUE(WriteAppsEntry(Scope(), AppsEntryFor(kProductFolder, "1.0.0.0", 25601, "20270104")));
  EXPECT_EQ(Text(L"DisplayName"), L"Norvane");
  EXPECT_EQ(Text(L"DisplayIcon"), kWideProductFolder + L"\\Norvane.exe");
  EXPECT_EQ(Text(L"InstallLocation"), kWideProductFolder);
  EXPECT_EQ(Text(L"UninstallString"), L"\"" + kWideProductFolder + L"\\Uninstall.exe\"");
  EXPECT_EQ(Text(L"QuietUninstallString"), L"\"" + kWideProductFolder + L"\\Uninstall.exe\" /S");
  EXPECT_EQ(Text(L"DisplayVersion"), L"1.0.0.0");
  EXPECT_EQ(Text(L"Publisher"), L"Norvane");
  EXPECT_EQ(Number(L"EstimatedSize"), 25601u);
  EXPECT_EQ(Number(L"NoModify"), 1u);
  EXPECT_EQ(Number(L"NoRepair"), 1u);
  EXPECT_EQ(Text(L"InstallDate"), L"20270104");
  EXPECT_EQ(Number(L"Language"), 2052u);
  EXPECT_EQ(AppsEntryLocation(Scope()), kProductFolder.substr(0, kProductFolder.size() - 1));
}

TEST_P(AppsEntryTest, ARestoredSnapshotIsTheKeyAsItWas) {
  // No key before: the restore deletes the one written since.
  const AppsEntrySnapshot none = SnapshotAppsEntry(Scope());
  EXPECT_EQ(none, std::nullopt);
  ASSERT_TRUE(WriteAppsEntry(Scope(), AppsEntryFor(kProductFolder, "1.0.0.0", 1, "20270104")));
  EXPECT_TRUE(RestoreAppsEntry(Scope(), none));
  EXPECT_FALSE(Exists());

  // An earlier installation's key, with a value of its own: back exactly,
  // without the values the failed installation added.
  ASSERT_TRUE(WriteAppsEntry(Scope(), AppsEntryFor("E:\\old\\Norvane\\", "0.9", 7, "20270104")));
  const DWORD extra = 5;
  HKEY key = nullptr;
  ASSERT_EQ(
      RegOpenKeyExW(GetParam().root == EntryRoot::kMachine ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER,
                    kAppsEntrySubkey, 0,
                    KEY_SET_VALUE | (GetParam().root == EntryRoot::kMachine ? KEY_WOW64_32KEY : 0),
                    &key),
      ERROR_SUCCESS);
  RegSetValueExW(key, L"Custom", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&extra),
                 sizeof(extra));
  RegDeleteValueW(key, L"NoRepair");
  RegCloseKey(key);
  const AppsEntrySnapshot earlier = SnapshotAppsEntry(Scope());
  ASSERT_TRUE(earlier.has_value());
  ASSERT_TRUE(WriteAppsEntry(Scope(), AppsEntryFor(kProductFolder, "1.0.0.0", 25601, "20270104")));
  EXPECT_TRUE(RestoreAppsEntry(Scope(), earlier));
  EXPECT_EQ(SnapshotAppsEntry(Scope()), earlier);
  EXPECT_EQ(Text(L"InstallLocation"), L"E:\\old\\Norvane");
  EXPECT_EQ(Number(L"Custom"), 5u);
  EXPECT_EQ(Number(L"NoRepair"), std::nullopt);
}

// The entry of another installation whose uninstaller stands stays; the
// entry that names this folder (however spelled) goes, and so does one whose
// uninstaller no longer exists.
TEST_P(AppsEntryTest, RemovedOnlyForTheInstallationItNamesOrWhenItsUninstallerIsGone) {
  const ScratchDirectory scratch("apps-entry-case");
  const AnsiText here = scratch / "\xB1\xBE\xB5\xD8\\";  // "本地\"
  const AnsiText other = scratch / "other\\";
  ASSERT_TRUE(CreateDirectoryA(here.c_str(), nullptr));
  ASSERT_TRUE(CreateDirectoryA(other.c_str(), nullptr));
  ASSERT_TRUE(WriteWholeFile(other + "Uninstall.exe", "another installation's"));
  EXPECT_TRUE(RemoveAppsEntryOf(Scope(), here));  // no key: nothing to do

  ASSERT_TRUE(WriteAppsEntry(Scope(), AppsEntryFor(other, "1.0.0.0", 1, "20270104")));
  EXPECT_TRUE(RemoveAppsEntryOf(Scope(), here));
  EXPECT_TRUE(Exists()) << "another installation's entry went";

  char shortName[MAX_PATH] = {};
  ASSERT_NE(GetShortPathNameA(here.substr(0, here.size() - 1).c_str(), shortName, MAX_PATH), 0u);
  for (const AnsiText& spelling : {here, AnsiText(shortName) + "\\"}) {
    ASSERT_TRUE(WriteAppsEntry(Scope(), AppsEntryFor(spelling, "1.0.0.0", 1, "20270104")));
    EXPECT_TRUE(RemoveAppsEntryOf(Scope(), here));
    EXPECT_FALSE(Exists()) << spelling;
  }
  // The folder named in another letter case is the same folder, even where
  // it no longer stands.
  ASSERT_TRUE(WriteAppsEntry(Scope(), AppsEntryFor(kProductFolder, "1.0.0.0", 1, "20270104")));
  EXPECT_TRUE(RemoveAppsEntryOf(Scope(), "d:\\\xC5\xB5\xCE\xC4 \xC8\xED\xBC\xFE\\NORVANE\\"));
  EXPECT_FALSE(Exists());

  // Moved away: the entry names an uninstaller that is gone.
  ASSERT_TRUE(WriteAppsEntry(Scope(), AppsEntryFor(scratch / "moved\\", "1.0.0.0", 1, "20270104")));
  EXPECT_TRUE(RemoveAppsEntryOf(Scope(), here));
  EXPECT_FALSE(Exists());
  ASSERT_TRUE(WriteAppsEntry(Scope(), AppsEntryFor(other, "1.0.0.0", 1, "20270104")));
  ASSERT_TRUE(DeleteFileA((other + "Uninstall.exe").c_str()));
  EXPECT_TRUE(RemoveAppsEntryOf(Scope(), here));
  EXPECT_FALSE(Exists());
}

}  // namespace
