// Taking over a killed run's journal: a folder it moved aside whole (an R
// line), before its C line an original put back by an undo, after it a
// leftover the commit deletes; a file moved aside whose new file was not
// made yet, or whose rename was not; what lines lost after the header named,
// found by the tag; a journal the earlier installer named by the folder's
// text. And a journal that cannot be read, or another folder's, set aside.
#include "app/steps/InstallationJournal.h"

#include <windows.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/steps/InstallationSettlement.h"
#include "app/steps/InstalledProduct.h"
#include "extraction/ExtractionRecord.h"
#include "installation/JournalFile.h"
#include "installation/JournalIdentity.h"
#include "tests/support/FileTree.h"
#include "text/MovedAsideName.h"
#include "text/TextConversion.h"

namespace {

// Plays a killed run and its successor in one process. The test builds the folders and files the
// killed run would have left, writes a matching journal, and has StartInstallationJournal fill a
// new ExtractionRecord from it. This happens twice, with the journal uncommitted and committed,
// and the record is then undone or committed to suit. The content of a.dll under bin tells which
// of the two trees survived.
std::string ContentOf(const std::string& path) {
  const ByteBlock bytes = ReadWholeFile(path);
  return std::string(bytes.begin(), bytes.end());
}

TEST(InstallationJournal, AFolderMovedAsideByAKilledRunIsPutBackOrLeftOver) {
  for (const bool committed : {false, true}) {
    SCOPED_TRACE(committed ? "kept" : "not kept");
    ScratchDirectory scratch{"journal-takeover"};
    const std::string directory = scratch / "dest";
    const AnsiText product = InstalledProductFolder(directory);
    ASSERT_FALSE(product.empty());
    const std::string bin = product + "bin";
    const std::string aside = bin + ".~replaced-0000abcd";
    // Parents come before children because CreateDirectoryA makes one level at a time. The product
    // folder's text ends in a separator, which is cut off here.
    for (const std::string& folder : {directory, product.substr(0, product.size() - 1), aside, bin})
      ASSERT_TRUE(CreateDirectoryA(folder.c_str(), nullptr)) << folder;
    ASSERT_TRUE(WriteWholeFile(aside + "\\a.dll", "the earlier installation's"));
    ASSERT_TRUE(WriteWholeFile(bin + "\\a.dll", "the killed run's, cut"));
    Journal killed;
    killed.productFolder = product;
    killed.folders = {bin};
    killed.files = {bin + "\\a.dll"};
    killed.foldersMovedAside = {{bin, aside}};
    killed.committed = committed;
    const std::wstring path = JournalPathFor(InstallationJournalFolder(), product);
    {
      // The writer lives only in this block, so it is destroyed before the takeover starts on the
      // same journal.
      JournalWriter writer;
      ASSERT_TRUE(writer.Start(path, killed));
    }

    ExtractionRecord record;
    ASSERT_TRUE(StartInstallationJournal(directory, record));
    if (committed) {
      EXPECT_TRUE(record.replacedFolders.empty());
      EXPECT_EQ(record.leftovers, std::vector<AnsiText>{aside});
      EXPECT_EQ(CommitExtraction(record), std::vector<AnsiText>{});
      EXPECT_FALSE(PathExists(aside));
      EXPECT_EQ(ContentOf(bin + "\\a.dll"), "the killed run's, cut");
    } else {
      ASSERT_EQ(record.replacedFolders.size(), 1u);
      EXPECT_EQ(record.replacedFolders[0].path, bin);
      EXPECT_EQ(record.replacedFolders[0].movedAside, aside);
      EXPECT_TRUE(UndoExtraction(record));
      EXPECT_FALSE(PathExists(aside));
      EXPECT_EQ(ContentOf(bin + "\\a.dll"), "the earlier installation's");
    }
    // The journal must be gone from the disk after this call, whichever way the run ended.
    record.journal->Ended();
    EXPECT_EQ(GetFileAttributesW(path.c_str()), INVALID_FILE_ATTRIBUTES);
  }
}

// The killed run's tag: its moved-aside names.
constexpr std::uint32_t kKilledTag = 0x00abc000;

bool WriteJournalText(const std::wstring& path, const std::string& text) {
  CreateDirectoryW(InstallationJournalFolder().c_str(), nullptr);
  AnsiText gbk;
  return WideToGbkExact(path, gbk) && WriteWholeFile(gbk, text);
}

// An earlier run killed at some point, as its journal and the files it
// left tell; the next run takes it over and undoes it: each original back.
TEST(InstallationJournal, AKilledRunIsTakenOverAndUndoneWhereverItStopped) {
  struct Case {
    const char* name;
    std::string lines;     // after the header; "@" stands for the product folder
    bool renamed;          // a.dll's original is at its moved-aside name
    bool newFileWritten;   // the run's own a.dll is there
    bool binMovedWhole;    // bin's tree is at its moved-aside name, a new bin made
    std::size_t replaced;  // files taken over as replaced
    std::size_t folders;   // folders moved aside taken over
  };
  const std::string aside = MovedAsideSuffix(kKilledTag);
  const Case cases[] = {
      {"moved aside, its new file not made yet", "M " + aside + " @a.dll\r\n", true, false, false,
       1, 0},
      {"its journal line written, not yet renamed", "M " + aside + " @a.dll\r\n", false, false,
       false, 0, 0},
      {"every line after the header lost", "", true, true, true, 1, 1},
      {"a folder moved whole, its new folder's line lost", "R " + aside + " @bin\r\n", false, false,
       true, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchDirectory scratch{"journal-killed-case"};
    const std::string directory = scratch / "dest";
    const AnsiText product = InstalledProductFolder(directory);
    ASSERT_TRUE(CreateDirectoryA(directory.c_str(), nullptr));
    ASSERT_TRUE(CreateDirectoryA(product.substr(0, product.size() - 1).c_str(), nullptr));
    ASSERT_TRUE(WriteWholeFile(product + (c.renamed ? "a.dll" + aside : "a.dll"), "a original"));
    if (c.newFileWritten) {
      ASSERT_TRUE(WriteWholeFile(product + "a.dll", "the killed run's, cut"));
    }
    ASSERT_TRUE(
        CreateDirectoryA((product + (c.binMovedWhole ? "bin" + aside : "bin")).c_str(), nullptr));
    ASSERT_TRUE(WriteWholeFile(product + (c.binMovedWhole ? "bin" + aside : "bin") + "\\x.dll",
                               "x original"));
    if (c.binMovedWhole) {
      ASSERT_TRUE(CreateDirectoryA((product + "bin").c_str(), nullptr));
    }
    std::string lines = c.lines;
    for (std::size_t at = lines.find('@'); at != std::string::npos; at = lines.find('@'))
      lines.replace(at, 1, product);
    const std::wstring path = JournalPathFor(InstallationJournalFolder(), product);
    ASSERT_TRUE(WriteJournalText(path, "NorvaneJournal 3\r\nP " + product + "\r\nT " +
                                           aside.substr(aside.size() - 8) + "\r\n" + lines));

    ExtractionRecord record;
    ASSERT_TRUE(StartInstallationJournal(directory, record));
    EXPECT_NE(record.asideTag, kKilledTag);
    EXPECT_EQ(record.replacedFiles.size(), c.replaced);
    EXPECT_EQ(record.replacedFolders.size(), c.folders);
    EXPECT_TRUE(UndoExtraction(record));
    EXPECT_EQ(ContentOf(product + "a.dll"), "a original");
    EXPECT_EQ(ContentOf(product + "bin\\x.dll"), "x original");
    EXPECT_EQ(NamesIn(product.substr(0, product.size() - 1)),
              (std::vector<std::string>{"a.dll", "bin"}));
    record.journal->Ended();
    EXPECT_EQ(GetFileAttributesW(path.c_str()), INVALID_FILE_ATTRIBUTES);
  }
}

// A journal the earlier installer wrote (its second form, no tag) under the
// name of the folder's text as typed: found, taken over, and gone once this
// run's journal holds what it said.
TEST(InstallationJournal, AJournalOfTheEarlierInstallerIsFoundByItsName) {
  ScratchDirectory scratch{"journal-earlier-case"};
  const std::string directory = scratch / "Destination folder";
  ASSERT_TRUE(CreateDirectoryA(directory.c_str(), nullptr));
  // Typed by its short name: the two names differ.
  char shortName[MAX_PATH] = {};
  ASSERT_NE(GetShortPathNameA(directory.c_str(), shortName, MAX_PATH), 0u);
  const std::string typed = shortName;
  const AnsiText product = InstalledProductFolder(typed);
  const std::wstring earlier = EarlierJournalPathFor(InstallationJournalFolder(), product);
  ASSERT_NE(earlier, JournalPathFor(InstallationJournalFolder(), product));
  ASSERT_TRUE(CreateDirectoryA(product.substr(0, product.size() - 1).c_str(), nullptr));
  ASSERT_TRUE(WriteJournalText(earlier, "NorvaneJournal 2\r\nP " + product + "\r\nD " +
                                            product.substr(0, product.size() - 1) + "\r\n"));
  ExtractionRecord record;
  ASSERT_TRUE(StartInstallationJournal(typed, record));
  EXPECT_EQ(record.createdFolders, std::vector<AnsiText>{product.substr(0, product.size() - 1)});
  EXPECT_EQ(GetFileAttributesW(earlier.c_str()), INVALID_FILE_ATTRIBUTES);
  EXPECT_TRUE(UndoExtraction(record));
  EXPECT_EQ(NamesIn(directory), std::vector<std::string>{});
  record.journal->Ended();
}

// A journal that cannot be read names nothing: set aside under a name of
// its own, its bytes kept, nothing taken from it, and the run goes on with a
// journal of its own; so is one written for another folder.
TEST(InstallationJournal, AJournalThatCannotBeReadIsSetAside) {
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"empty", ""},
      {"garbage", std::string("\x8F\x00\xFFNorvane\r\nD C:\\x\r\n", 19)},
      {"cut inside its header", "NorvaneJournal 3\r\nP C:\\"},
      {"another folder's", "NorvaneJournal 3\r\nP C:\\another\\Norvane\\\r\nT 00000001\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchDirectory scratch{"journal-damaged-case"};
    const std::string directory = scratch / "dest";
    ASSERT_TRUE(CreateDirectoryA(directory.c_str(), nullptr));
    const AnsiText product = InstalledProductFolder(directory);
    const std::wstring path = JournalPathFor(InstallationJournalFolder(), product);
    ASSERT_TRUE(WriteJournalText(path, c.bytes));
    ExtractionRecord record;
    ASSERT_TRUE(StartInstallationJournal(directory, record));
    EXPECT_TRUE(record.createdFolders.empty());
    EXPECT_TRUE(record.createdFiles.empty());
    EXPECT_FALSE(record.journalFailed);
    const std::optional<Journal> own = ReadJournalFile(path);
    ASSERT_TRUE(own.has_value());
    EXPECT_EQ(own->asideTag, record.asideTag);
    AnsiText aside;
    ASSERT_TRUE(WideToGbkExact(path + L".damaged-", aside));
    aside += MovedAsideSuffix(record.asideTag).substr(sizeof kMovedAsideMark - 1);
    EXPECT_EQ(ContentOf(aside), c.bytes);
    record.journal->Ended();
    EXPECT_TRUE(DeleteFileA(aside.c_str()));
  }
}

// A failed installation whose undo could not put everything back (here an
// original that is gone) keeps its journal, for the next installation to
// take over, and says so in its record.
TEST(InstallationJournal, AnUndoThatIsNotWholeKeepsTheJournal) {
  ScratchDirectory scratch{"journal-kept-case"};
  const std::string directory = scratch / "dest";
  const AnsiText product = InstalledProductFolder(directory);
  ASSERT_TRUE(CreateDirectoryA(directory.c_str(), nullptr));
  ExtractionRecord record;
  ASSERT_TRUE(StartInstallationJournal(directory, record));
  record.replacedFiles.push_back({product + "a.dll", product + "a.dll" + MovedAsideSuffix(1)});
  EXPECT_FALSE(SettleInstallation(0, directory, record));
  EXPECT_TRUE(record.undoNotWhole);
  const std::wstring path = JournalPathFor(InstallationJournalFolder(), product);
  EXPECT_NE(GetFileAttributesW(path.c_str()), INVALID_FILE_ATTRIBUTES);
  record.journal->Ended();
}

}  // namespace
