// The Apps entries as the platform's registry functions read them back: the
// values of one entry; one entry per standing installation after every
// sequence of installations and removals, the latest under Norvane; the
// restore of a failed installation; and the removal only of the
// installation an entry names. Below the current user's root and the
// machine's 32-bit view alike.
#include "installation/AppsEntries.h"

#include <windows.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "installation/JournalIdentity.h"
#include "tests/support/AppsEntryValues.h"
#include "tests/support/FileTree.h"
#include "text/TextConversion.h"

namespace {

// "D:\诺文 软件\Norvane\": GBK and a space.
const AnsiText kProductFolder = "D:\\\xC5\xB5\xCE\xC4 \xC8\xED\xBC\xFE\\Norvane\\";
const std::wstring kWideProductFolder = L"D:\\\x8BFA\x6587 \x8F6F\x4EF6\\Norvane";

struct Root {
  const char* name;
  AppsEntryRoot root;
};
const Root kRoots[] = {{"the current user's", {HKEY_CURRENT_USER, 0}},
                       {"the machine's 32-bit view", {HKEY_LOCAL_MACHINE, KEY_WOW64_32KEY}}};

// Each scope's entries are below its root: the current user's, or the
// machine's in its 32-bit view.
TEST(AppsEntriesOfTest, EachScopeHasItsRoot) {
  EXPECT_EQ(AppsEntriesOf(InstallationScope::kUser).key, HKEY_CURRENT_USER);
  EXPECT_EQ(AppsEntriesOf(InstallationScope::kUser).view, 0u);
  EXPECT_EQ(AppsEntriesOf(InstallationScope::kMachine).key, HKEY_LOCAL_MACHINE);
  EXPECT_EQ(AppsEntriesOf(InstallationScope::kMachine).view,
            static_cast<REGSAM>(KEY_WOW64_32KEY));
}

class AppsEntryTest : public testing::Test {
 protected:
  void SetUp() override {
    for (const Root& root : kRoots)
      DeleteAppsEntry(root.root.key);
  }
  void TearDown() override { SetUp(); }
};

std::wstring Wide(const AnsiText& text) {
  return GbkToWideString(text);
}

// The values a registration writes, as the registry names them.
const std::vector<std::wstring> kValueNames = {
    L"DisplayIcon", L"DisplayName",     L"DisplayVersion",  L"EstimatedSize",
    L"InstallDate", L"InstallLocation", L"Language",        L"NoModify",
    L"NoRepair",    L"NorvaneSequence", L"Publisher",       L"QuietUninstallString",
    L"UninstallString"};

TEST_F(AppsEntryTest, EveryValueReadsBackThroughTheWideFunctions) {
  for (const Root& root : kRoots) {
    SCOPED_TRACE(root.name);
    ASSERT_TRUE(RegisterAppsEntry(root.root, kProductFolder,
                                  AppsEntryFor(kProductFolder, "1.0.0.0", 25601, "20270104")));
    const HKEY key = root.root.key;
    EXPECT_EQ(AppsEntryKeyNames(key), std::vector<std::wstring>{L"Norvane"});
    EXPECT_EQ(AppsEntryValueNames(L"Norvane", key), kValueNames);
    EXPECT_EQ(AppsEntryTextOf(L"Norvane", L"DisplayName", key), L"Norvane");
    EXPECT_EQ(AppsEntryTextOf(L"Norvane", L"DisplayIcon", key),
              kWideProductFolder + L"\\Norvane.exe");
    EXPECT_EQ(AppsEntryTextOf(L"Norvane", L"InstallLocation", key), kWideProductFolder);
    EXPECT_EQ(AppsEntryTextOf(L"Norvane", L"UninstallString", key),
              L"\"" + kWideProductFolder + L"\\Uninstall.exe\"");
    EXPECT_EQ(AppsEntryTextOf(L"Norvane", L"QuietUninstallString", key),
              L"\"" + kWideProductFolder + L"\\Uninstall.exe\" /S");
    EXPECT_EQ(AppsEntryTextOf(L"Norvane", L"DisplayVersion", key), L"1.0.0.0");
    EXPECT_EQ(AppsEntryTextOf(L"Norvane", L"Publisher", key), L"Norvane");
    EXPECT_EQ(AppsEntryNumberOf(L"Norvane", L"EstimatedSize", key), 25601u);
    EXPECT_EQ(AppsEntryNumberOf(L"Norvane", L"NoModify", key), 1u);
    EXPECT_EQ(AppsEntryNumberOf(L"Norvane", L"NoRepair", key), 1u);
    EXPECT_EQ(AppsEntryNumberOf(L"Norvane", L"NorvaneSequence", key), 1u);
    EXPECT_EQ(AppsEntryTextOf(L"Norvane", L"InstallDate", key), L"20270104");
    EXPECT_EQ(AppsEntryNumberOf(L"Norvane", L"Language", key), 2052u);
    // Its uninstaller is not there, so it is no standing installation.
    EXPECT_EQ(StandingAppsEntryLocations(root.root), std::vector<AnsiText>{});
  }
  // The other root was left alone by each.
  EXPECT_EQ(AppsEntryKeyNames(HKEY_CURRENT_USER).size(), 1u);
}

// The InstallDate form of a day, and today's.
TEST(InstallDateTest, EightDigitsYearMonthDay) {
  const struct {
    unsigned year, month, day;
    const char* text;
  } cases[] = {{2027, 1, 4, "20270104"}, {1999, 12, 31, "19991231"}, {2030, 10, 9, "20301009"}};
  for (const auto& c : cases)
    EXPECT_EQ(InstallDateText(c.year, c.month, c.day), c.text);
  EXPECT_EQ(TodaysInstallDate().size(), 8u);
}

// The folders a sequence acts on, below the case's scratch folder: three
// side by side ("一号" in GBK among them), one inside the first one's
// product folder, and the first one spelled in upper case.
enum Folder { kD1, kD2, kD3, kNested, kD1Upper };
enum class Act { kInstall, kUninstall, kDeleteByHand };
struct Step {
  Act act;
  Folder folder;
};
constexpr int kNone = -1;
// What the last removal of a sequence answers (AppsEntryRemoval), in
// folders.
struct Removal {
  bool removed;
  int promoted;  // kNone: nothing promoted
  int kept;      // kNone: no other installation's main entry
  std::vector<int> dropped;
};
struct Sequence {
  const char* name;
  std::vector<Step> steps;
  // The entries left, the main one first, then the others from the latest
  // installation back.
  std::vector<int> entries;
  std::optional<Removal> last;
};

const Sequence kSequences[] = {
    {"D1, D2, D2 uninstalled: D1 promoted",
     {{Act::kInstall, kD1}, {Act::kInstall, kD2}, {Act::kUninstall, kD2}},
     {kD1},
     Removal{true, kD1, kNone, {}}},
    {"D1, D2, D1 uninstalled: D2's main entry kept",
     {{Act::kInstall, kD1}, {Act::kInstall, kD2}, {Act::kUninstall, kD1}},
     {kD2},
     Removal{true, kNone, kD2, {}}},
    {"D1, D2, D1 again: D1 the latest, one entry each",
     {{Act::kInstall, kD1}, {Act::kInstall, kD2}, {Act::kInstall, kD1}},
     {kD1, kD2},
     std::nullopt},
    {"D1, D2, D3: two others, the later one first",
     {{Act::kInstall, kD1}, {Act::kInstall, kD2}, {Act::kInstall, kD3}},
     {kD3, kD2, kD1},
     std::nullopt},
    {"D1 twice, the second time in upper case: one entry",
     {{Act::kInstall, kD1}, {Act::kInstall, kD1Upper}},
     {kD1Upper},
     std::nullopt},
    {"D1, D2, D3, D3 uninstalled: the newer of the others promoted",
     {{Act::kInstall, kD1}, {Act::kInstall, kD2}, {Act::kInstall, kD3}, {Act::kUninstall, kD3}},
     {kD2, kD1},
     Removal{true, kD2, kNone, {}}},
    {"D1, D2, D1 again, D3, D3 uninstalled: the latest installed, not the first made, promoted",
     {{Act::kInstall, kD1},
      {Act::kInstall, kD2},
      {Act::kInstall, kD1},
      {Act::kInstall, kD3},
      {Act::kUninstall, kD3}},
     {kD1, kD2},
     Removal{true, kD1, kNone, {}}},
    {"D1, D2, D1 uninstalled, D2 uninstalled: nothing left",
     {{Act::kInstall, kD1}, {Act::kInstall, kD2}, {Act::kUninstall, kD1}, {Act::kUninstall, kD2}},
     {},
     Removal{true, kNone, kNone, {}}},
    {"D1 uninstalled twice: the second finds none",
     {{Act::kInstall, kD1}, {Act::kUninstall, kD1}, {Act::kUninstall, kD1}},
     {},
     Removal{false, kNone, kNone, {}}},
    {"D2 never installed: D1's entry kept",
     {{Act::kInstall, kD1}, {Act::kUninstall, kD2}},
     {kD1},
     Removal{false, kNone, kD1, {}}},
    {"D1, D1\\Norvane\\x nested, the nested one uninstalled",
     {{Act::kInstall, kD1}, {Act::kInstall, kNested}, {Act::kUninstall, kNested}},
     {kD1},
     Removal{true, kD1, kNone, {}}},
    {"D1, D1\\Norvane\\x nested, D1 uninstalled",
     {{Act::kInstall, kD1}, {Act::kInstall, kNested}, {Act::kUninstall, kD1}},
     {kNested},
     Removal{true, kNone, kNested, {}}},
    {"D1, D2, D2 deleted by hand: D1 is the latest standing, D2's entry still there",
     {{Act::kInstall, kD1}, {Act::kInstall, kD2}, {Act::kDeleteByHand, kD2}},
     {kD2, kD1},
     std::nullopt},
    {"D1, D2, D2 deleted by hand, D1 uninstalled: D2's entry dropped",
     {{Act::kInstall, kD1},
      {Act::kInstall, kD2},
      {Act::kDeleteByHand, kD2},
      {Act::kUninstall, kD1}},
     {},
     Removal{true, kNone, kNone, {kD2}}},
    {"D1, D2, D3, D2 deleted by hand, D3 uninstalled: D2 dropped, D1 promoted",
     {{Act::kInstall, kD1},
      {Act::kInstall, kD2},
      {Act::kInstall, kD3},
      {Act::kDeleteByHand, kD2},
      {Act::kUninstall, kD3}},
     {kD1},
     Removal{true, kD1, kNone, {kD2}}},
    {"D1, D2, D1 deleted by hand, D3: the installation drops D1's entry",
     {{Act::kInstall, kD1}, {Act::kInstall, kD2}, {Act::kDeleteByHand, kD1}, {Act::kInstall, kD3}},
     {kD3, kD2},
     std::nullopt},
};

class EntrySequence {
 public:
  EntrySequence(const ScratchDirectory& scratch, const AppsEntryRoot& root)
      : root_(root),
        directories_{scratch / "one", scratch / "\xD2\xBB\xBA\xC5", scratch / "three",
                     scratch / "one\\Norvane\\x", Upper(scratch / "one")} {}

  AnsiText Product(int folder) const { return directories_[folder] + "\\Norvane\\"; }
  // The product folder an installation into folder writes in its entry:
  // the spelling of the last installation of the same folder.
  AnsiText Spelling(int folder) const { return Product(spelled_.at(Same(folder))); }

  void Run(const Step& step) {
    const int folder = step.folder;
    switch (step.act) {
      case Act::kInstall: {
        ASSERT_TRUE(CreateDirectoryA(directories_[folder].c_str(), nullptr) ||
                    GetLastError() == ERROR_ALREADY_EXISTS);
        ASSERT_TRUE(CreateDirectoryA(Product(folder).c_str(), nullptr) ||
                    GetLastError() == ERROR_ALREADY_EXISTS);
        ASSERT_TRUE(WriteWholeFile(Product(folder) + "Uninstall.exe", "an uninstaller"));
        ++installations_;
        ASSERT_TRUE(RegisterAppsEntry(root_, Product(folder), EntryOf(folder, installations_)));
        spelled_[Same(folder)] = folder;
        written_[Same(folder)] = installations_;
        break;
      }
      case Act::kUninstall:
        last_ = RemoveAppsEntriesOf(root_, Product(folder));
        ASSERT_TRUE(last_.has_value());
        DeleteFileA((Product(folder) + "Uninstall.exe").c_str());
        break;
      case Act::kDeleteByHand:
        ASSERT_TRUE(RemoveTree(directories_[folder]));
        gone_.push_back(Same(folder));
        break;
    }
  }

  // The entry the installation number n into folder wrote.
  AppsEntry EntryOf(int folder, int n) const {
    return AppsEntryFor(Product(folder), "1.0.0." + std::to_string(n),
                        static_cast<std::uint32_t>(100 + n), "20270104");
  }
  AppsEntry LastEntryOf(int folder) const {
    return EntryOf(spelled_.at(Same(folder)), written_.at(Same(folder)));
  }
  const std::optional<AppsEntryRemoval>& LastRemoval() const { return last_; }
  bool Gone(int folder) const {
    return std::find(gone_.begin(), gone_.end(), Same(folder)) != gone_.end();
  }
  AnsiText Location(int folder) const {
    const AnsiText product = Spelling(folder);
    return product.substr(0, product.size() - 1);
  }

 private:
  static AnsiText Upper(AnsiText path) {
    std::transform(path.begin(), path.end(), path.begin(),
                   [](char c) { return static_cast<char>(std::toupper(c)); });
    return path;
  }
  static int Same(int folder) { return folder == kD1Upper ? kD1 : folder; }

  AppsEntryRoot root_;
  std::vector<AnsiText> directories_;
  std::map<int, int> spelled_;  // folder: the spelling of its last installation
  std::map<int, int> written_;  // folder: the number of its last installation
  std::vector<int> gone_;       // folders deleted by hand
  int installations_ = 0;
  std::optional<AppsEntryRemoval> last_;
};

// Every entry holds exactly the values its folder's last installation
// wrote, under the key of its place: the latest under Norvane, each other
// under Norvane.<its folder's key> with its folder in its DisplayName; the
// main one the highest sequence.
void ExpectEntries(const EntrySequence& sequence, const std::vector<int>& entries, HKEY key) {
  std::vector<std::wstring> expectedKeys;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const int folder = entries[i];
    SCOPED_TRACE(sequence.Location(folder));
    const std::wstring name =
        i == 0 ? L"Norvane" : L"Norvane." + ProductFolderKey(sequence.Spelling(folder));
    expectedKeys.push_back(name);
    const AppsEntry entry = sequence.LastEntryOf(folder);
    EXPECT_EQ(AppsEntryValueNames(name, key), kValueNames);
    EXPECT_EQ(AppsEntryTextOf(name, L"DisplayName", key),
              i == 0 ? L"Norvane" : L"Norvane (" + Wide(sequence.Location(folder)) + L")");
    EXPECT_EQ(AppsEntryTextOf(name, L"DisplayIcon", key), Wide(entry.displayIcon));
    EXPECT_EQ(AppsEntryTextOf(name, L"InstallLocation", key), Wide(entry.installLocation));
    EXPECT_EQ(AppsEntryTextOf(name, L"UninstallString", key), Wide(entry.uninstallString));
    EXPECT_EQ(AppsEntryTextOf(name, L"QuietUninstallString", key),
              Wide(entry.quietUninstallString));
    EXPECT_EQ(AppsEntryTextOf(name, L"DisplayVersion", key), Wide(entry.displayVersion));
    EXPECT_EQ(AppsEntryTextOf(name, L"Publisher", key), L"Norvane");
    EXPECT_EQ(AppsEntryNumberOf(name, L"EstimatedSize", key), entry.estimatedSizeKiB);
    EXPECT_EQ(AppsEntryNumberOf(name, L"NoModify", key), 1u);
    EXPECT_EQ(AppsEntryNumberOf(name, L"NoRepair", key), 1u);
    if (i > 0) {
      EXPECT_GT(AppsEntryNumberOf(L"Norvane", L"NorvaneSequence", key).value_or(0),
                AppsEntryNumberOf(name, L"NorvaneSequence", key).value_or(0));
    }
  }
  std::sort(expectedKeys.begin(), expectedKeys.end());
  EXPECT_EQ(AppsEntryKeyNames(key), expectedKeys);
}

TEST_F(AppsEntryTest, EveryStandingInstallationKeepsAnEntryAndTheLatestIsTheMainOne) {
  for (const Root& root : kRoots) {
    SCOPED_TRACE(root.name);
    for (const Sequence& c : kSequences) {
      SCOPED_TRACE(c.name);
      const ScratchDirectory scratch("apps-entry-sequence");
      EntrySequence sequence(scratch, root.root);
      for (const Step& step : c.steps) {
        sequence.Run(step);
        if (testing::Test::HasFatalFailure())
          return;
      }
      ExpectEntries(sequence, c.entries, root.root.key);
      std::vector<AnsiText> locations;
      for (const int folder : c.entries) {
        if (!sequence.Gone(folder))
          locations.push_back(sequence.Location(folder));
      }
      EXPECT_EQ(StandingAppsEntryLocations(root.root), locations);
      if (c.last) {
        const std::optional<AppsEntryRemoval>& removal = sequence.LastRemoval();
        ASSERT_TRUE(removal.has_value());
        EXPECT_EQ(removal->removed, c.last->removed);
        const auto location = [&](int folder) {
          return folder == kNone ? std::nullopt : std::optional(sequence.Location(folder));
        };
        EXPECT_EQ(removal->promoted, location(c.last->promoted));
        EXPECT_EQ(removal->kept, location(c.last->kept));
        std::vector<AnsiText> dropped;
        for (const int folder : c.last->dropped)
          dropped.push_back(sequence.Location(folder));
        EXPECT_EQ(removal->dropped, dropped);
      }
      DeleteAppsEntry(root.root.key);
    }
  }
}

// A failed installation puts back every entry as it was, values of others
// included, and leaves the keys of other programs alone.
TEST_F(AppsEntryTest, ARestoredSnapshotIsEveryEntryAsItWas) {
  const AppsEntryRoot root = CurrentUserAppsEntries();
  const ScratchDirectory scratch("apps-entry-restore");
  EntrySequence sequence(scratch, root);
  const std::optional<AppsEntriesSnapshot> none = SnapshotAppsEntries(root);
  ASSERT_TRUE(none.has_value());
  EXPECT_EQ(*none, AppsEntriesSnapshot{});
  sequence.Run({Act::kInstall, kD1});
  EXPECT_TRUE(RestoreAppsEntries(root, *none));
  EXPECT_EQ(AppsEntryKeyNames(), std::vector<std::wstring>{});

  sequence.Run({Act::kInstall, kD1});
  sequence.Run({Act::kInstall, kD2});
  // A value of the main entry's own, one it lacks, and a key of another
  // program's beside them.
  HKEY key = nullptr;
  ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, kAppsEntrySubkey, 0, KEY_SET_VALUE, &key),
            ERROR_SUCCESS);
  const DWORD extra = 5;
  RegSetValueExW(key, L"Custom", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&extra),
                 sizeof(extra));
  RegDeleteValueW(key, L"NoRepair");
  RegCloseKey(key);
  const std::wstring other = std::wstring(kUninstallSubkey) + L"\\NorvaneTool";
  ASSERT_EQ(RegSetKeyValueW(HKEY_CURRENT_USER, other.c_str(), L"DisplayName", REG_SZ, L"x",
                            2 * sizeof(wchar_t)),
            ERROR_SUCCESS);
  const std::optional<AppsEntriesSnapshot> earlier = SnapshotAppsEntries(root);
  ASSERT_TRUE(earlier.has_value());
  ASSERT_EQ(earlier->size(), 2u);

  sequence.Run({Act::kInstall, kD3});
  sequence.Run({Act::kInstall, kD1});
  EXPECT_TRUE(RestoreAppsEntries(root, *earlier));
  EXPECT_EQ(SnapshotAppsEntries(root), earlier);
  EXPECT_EQ(AppsEntryText(L"InstallLocation"), Wide(sequence.Location(kD2)));
  EXPECT_EQ(AppsEntryNumber(L"Custom"), 5u);
  EXPECT_EQ(AppsEntryNumber(L"NoRepair"), std::nullopt);
  EXPECT_EQ(AppsEntryTextOf(L"NorvaneTool", L"DisplayName"), L"x");
  RegDeleteKeyW(HKEY_CURRENT_USER, other.c_str());
}

// The entry of another installation whose uninstaller stands stays; the
// entry that names this folder (however spelled) goes, and so does one whose
// uninstaller no longer exists.
TEST_F(AppsEntryTest, RemovedOnlyForTheInstallationItNamesOrWhenItsUninstallerIsGone) {
  const AppsEntryRoot root = CurrentUserAppsEntries();
  const ScratchDirectory scratch("apps-entry-case");
  const AnsiText here = scratch / "\xB1\xBE\xB5\xD8\\";  // "本地\"
  const AnsiText other = scratch / "other\\";
  ASSERT_TRUE(CreateDirectoryA(here.c_str(), nullptr));
  ASSERT_TRUE(CreateDirectoryA(other.c_str(), nullptr));
  ASSERT_TRUE(WriteWholeFile(here + "Uninstall.exe", "this installation's"));
  ASSERT_TRUE(WriteWholeFile(other + "Uninstall.exe", "another installation's"));

  ASSERT_TRUE(RegisterAppsEntry(root, other, AppsEntryFor(other, "1.0.0.0", 1, "20270104")));
  ASSERT_TRUE(RemoveAppsEntriesOf(root, here).has_value());
  EXPECT_EQ(AppsEntryText(L"InstallLocation"), Wide(other.substr(0, other.size() - 1)))
      << "another installation's entry went";

  char shortName[MAX_PATH] = {};
  ASSERT_NE(GetShortPathNameA(here.substr(0, here.size() - 1).c_str(), shortName, MAX_PATH), 0u);
  for (const AnsiText& spelling : {here, AnsiText(shortName) + "\\"}) {
    DeleteAppsEntry();
    ASSERT_TRUE(RegisterAppsEntry(root, spelling, AppsEntryFor(spelling, "1.0.0.0", 1, "20270104")));
    const std::optional<AppsEntryRemoval> removal = RemoveAppsEntriesOf(root, here);
    ASSERT_TRUE(removal.has_value());
    EXPECT_TRUE(removal->removed) << spelling;
    EXPECT_EQ(AppsEntryKeyNames(), std::vector<std::wstring>{}) << spelling;
  }
  // The folder named in another letter case is the same folder, even where
  // it no longer stands.
  ASSERT_TRUE(RegisterAppsEntry(root, kProductFolder, AppsEntryFor(kProductFolder, "1.0.0.0", 1, "20270104")));
  EXPECT_TRUE(
      RemoveAppsEntriesOf(root, "d:\\\xC5\xB5\xCE\xC4 \xC8\xED\xBC\xFE\\NORVANE\\")->removed);
  EXPECT_EQ(AppsEntryKeyNames(), std::vector<std::wstring>{});

  // Moved away: the entry names an uninstaller that is gone.
  const AnsiText moved = scratch / "moved\\";
  ASSERT_TRUE(RegisterAppsEntry(root, moved, AppsEntryFor(moved, "1.0.0.0", 1, "20270104")));
  const std::optional<AppsEntryRemoval> removal = RemoveAppsEntriesOf(root, here);
  ASSERT_TRUE(removal.has_value());
  EXPECT_FALSE(removal->removed);
  EXPECT_EQ(removal->dropped, std::vector<AnsiText>{moved.substr(0, moved.size() - 1)});
  EXPECT_EQ(AppsEntryKeyNames(), std::vector<std::wstring>{});

  // An uninstaller the system will not look up (a name no folder can have)
  // is not taken for gone: the entry stays.
  const AnsiText unreadable = scratch / "bad|name\\";
  ASSERT_TRUE(
      RegisterAppsEntry(root, unreadable, AppsEntryFor(unreadable, "1.0.0.0", 1, "20270104")));
  const std::optional<AppsEntryRemoval> kept = RemoveAppsEntriesOf(root, here);
  ASSERT_TRUE(kept.has_value());
  EXPECT_FALSE(kept->removed);
  EXPECT_EQ(kept->dropped, std::vector<AnsiText>{});
  EXPECT_EQ(AppsEntryKeyNames().size(), 1u);
  DeleteAppsEntry();
}

}  // namespace
