// Taking over a killed run's journal with a folder it moved aside whole
// (an R line): before its C line the tree is an original, put back by an
// undo; after it, a leftover the commit deletes.
#include "app/InstallationJournal.h"

#include <windows.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/InstalledProduct.h"
#include "archive/ExtractionRecord.h"
#include "installation/JournalFile.h"
#include "tests/support/FileTree.h"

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

}  // namespace
