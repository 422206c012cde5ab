// Which journal is a product folder's: one name for every spelling that
// reaches the folder, the earlier installer's name for its text, and a
// killed run's paths read in the spelling of the run that takes it over.
#include "installation/JournalIdentity.h"

#include <windows.h>

#include <string>

#include <gtest/gtest.h>

#include "tests/support/FileTree.h"
#include "tests/support/UnixLink.h"
#include "text/TextConversion.h"

namespace {

const std::wstring kJournals = L"C:\\users\\u\\AppData\\Local\\NorvaneSetup";

class JournalIdentityTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(CreateDirectoryA(Long().c_str(), nullptr));
    ASSERT_TRUE(CreateDirectoryA((Long() + "\\Norvane").c_str(), nullptr));
    char shortName[MAX_PATH] = {};
    ASSERT_NE(GetShortPathNameA(Long().c_str(), shortName, MAX_PATH), 0u);
    shortForm = shortName;
    ASSERT_NE(shortForm, Long());
  }
  // "Longfoldername 长名": a folder with a short 8.3 name of its own.
  std::string Long() const { return scratch / "Longfoldername \xB3\xA4\xC3\xFB"; }
  static std::string Upper(std::string text) {
    for (char& c : text)
      c = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    return text;
  }

  ScratchDirectory scratch{"journal-identity-case"};
  std::string shortForm;
};

TEST_F(JournalIdentityTest, EverySpellingOfAFolderNamesOneJournal) {
  const std::wstring path = JournalPathFor(kJournals, Long() + "\\Norvane\\");
  EXPECT_EQ(path.size(), kJournals.size() + 1 + 16 + 8);
  EXPECT_EQ(path.substr(path.size() - 8), L".journal");
  EXPECT_EQ(JournalPathFor(kJournals + L"\\", Long() + "\\Norvane\\"), path);
  for (const std::string& spelling :
       {shortForm + "\\Norvane\\", Upper(Long()) + "\\NORVANE\\",
        "\\\\?\\" + Long() + "\\Norvane\\", "\\\\?\\" + shortForm + "\\norvane\\"}) {
    EXPECT_EQ(JournalPathFor(kJournals, spelling), path) << spelling;
  }
  // A folder that does not exist yet, below one spelled two ways.
  EXPECT_EQ(JournalPathFor(kJournals, shortForm + "\\New\\Norvane\\"),
            JournalPathFor(kJournals, Long() + "\\new\\NORVANE\\"));
  EXPECT_NE(JournalPathFor(kJournals, Long() + "\\New\\Norvane\\"), path);
  EXPECT_NE(JournalPathFor(kJournals, "D:\\Soft2\\Norvane\\"),
            JournalPathFor(kJournals, "D:\\Soft\\Norvane\\"));
  // The earlier installer's name: the same for the text as the disk spells
  // it, another for another spelling.
  EXPECT_EQ(EarlierJournalPathFor(kJournals, Long() + "\\Norvane\\"), path);
  EXPECT_EQ(EarlierJournalPathFor(kJournals, Upper(Long()) + "\\NORVANE\\"), path);
  EXPECT_NE(EarlierJournalPathFor(kJournals, shortForm + "\\Norvane\\"), path);
}

TEST_F(JournalIdentityTest, AKilledRunsPathsAreReadInThisRunsSpelling) {
  const AnsiText product = Long() + "\\Norvane\\";
  const AnsiText shortProduct = shortForm + "\\Norvane\\";
  Journal killed;
  killed.productFolder = shortProduct;
  killed.asideTag = 5;
  killed.folders = {shortForm, shortForm + "\\NORVANE", shortProduct + "bin", scratch / "other"};
  killed.files = {shortProduct + "a.dll"};
  killed.movedAside = {{shortProduct + "b.dll", shortProduct + "b.dll.~replaced-00000005"}};
  killed.movesNotMade = {shortProduct + "b.dll"};
  EXPECT_TRUE(IsJournalOf(killed, product));
  EXPECT_FALSE(IsJournalOf(killed, Long() + "\\New\\Norvane\\"));

  Journal expected = killed;
  expected.productFolder = product;
  // A parent the killed run made is the same folder in this spelling.
  expected.folders = {Long(), Long() + "\\Norvane", product + "bin", scratch / "other"};
  expected.files = {product + "a.dll"};
  expected.movedAside = {{product + "b.dll", product + "b.dll.~replaced-00000005"}};
  expected.movesNotMade = {product + "b.dll"};
  EXPECT_EQ(RespelledFor(killed, product), expected);
  EXPECT_EQ(RespelledFor(expected, product), expected);
}

// A killed run that reached this folder through a link: its parents are
// taken as this run's parents at the same depth only where both resolve to
// the same place; a folder that resolves elsewhere is dropped, nothing this
// run could remove as its own.
TEST_F(JournalIdentityTest, AParentThatResolvesElsewhereIsDropped) {
  const std::string real = scratch / "c";
  const std::string linked = scratch / "a";
  for (const std::string& folder : {real, real + "\\b", real + "\\b\\Norvane", linked})
    ASSERT_TRUE(CreateDirectoryA(folder.c_str(), nullptr)) << folder;
  // a\b is a link to c\b.
  const ScopedUnixLink link(UnixPathOf(GbkToWideString(real + "\\b")),
                            UnixPathOf(GbkToWideString(linked + "\\b")),
                            GbkToWideString(linked + "\\b"));
  ASSERT_TRUE(link.Made());
  Journal killed;
  killed.productFolder = linked + "\\b\\Norvane\\";
  killed.folders = {linked, linked + "\\b", linked + "\\b\\Norvane"};
  const AnsiText product = real + "\\b\\Norvane\\";
  ASSERT_TRUE(IsJournalOf(killed, product));
  Journal expected;
  expected.productFolder = product;
  expected.folders = {real + "\\b", real + "\\b\\Norvane"};
  EXPECT_EQ(RespelledFor(killed, product), expected);
}

}  // namespace
