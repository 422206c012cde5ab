// The journal's form, what a killed run's journal says, and its writer.
#include "installation/JournalFile.h"

#include <windows.h>

#include <string>

#include <gtest/gtest.h>

#include "tests/support/FileTree.h"
#include "text/TextConversion.h"

namespace {

// "D:\诺文\Norvane\": a GBK product folder.
const AnsiText kProduct = "D:\\\xC5\xB5\xCE\xC4\\Norvane\\";

Journal SampleJournal() {
  Journal journal;
  journal.productFolder = kProduct;
  journal.folders = {"D:\\\xC5\xB5\xCE\xC4", "D:\\\xC5\xB5\xCE\xC4\\Norvane"};
  journal.files = {kProduct + "a b.txt"};
  journal.movedAside = {{kProduct + "Norvane.exe", kProduct + "Norvane.exe.~replaced-0000002a"}};
  journal.foldersMovedAside = {{kProduct + "bin", kProduct + "bin.~replaced-0000002a"}};
  journal.leftovers = {kProduct + "old.dll.~replaced-00000001"};
  journal.asideTag = 0x2a;
  return journal;
}

TEST(JournalFile, FormatsAndParsesBack) {
  const AnsiText text = FormatJournal(SampleJournal());
  EXPECT_EQ(text.substr(0, 34 + kProduct.size()),
            "NorvaneJournal 3\r\nP " + kProduct + "\r\nT 0000002a\r\n");
  EXPECT_NE(text.find("\r\nM .~replaced-0000002a " + kProduct + "Norvane.exe\r\n"),
            std::string::npos);
  EXPECT_NE(text.find("\r\nR .~replaced-0000002a " + kProduct + "bin\r\n"), std::string::npos);
  EXPECT_EQ(ParseJournal(text), SampleJournal());
  Journal committed = SampleJournal();
  committed.committed = true;
  EXPECT_EQ(FormatJournal(committed).substr(FormatJournal(committed).size() - 3), "C\r\n");
  EXPECT_EQ(ParseJournal(FormatJournal(committed)), committed);
  // An uninstaller removes the moved-aside trees as leftovers.
  const InstallationRecord record = RecordOfJournal(SampleJournal());
  EXPECT_EQ(record.leftovers, (std::vector<AnsiText>{kProduct + "Norvane.exe.~replaced-0000002a",
                                                     kProduct + "bin.~replaced-0000002a",
                                                     kProduct + "old.dll.~replaced-00000001"}));
}

// An N line takes back the latest change of its path, whatever its kind and
// letter case, and a move it takes back counts as that path's attempt; a cut
// last line (the process ended inside the write) and a damaged line name no
// change.
TEST(JournalFile, TakesBackChangesNotMadeAndPassesOverCutAndDamagedLines) {
  const std::string head = "NorvaneJournal 3\r\nP " + kProduct + "\r\nT 00000001\r\n";
  struct Case {
    const char* name;
    std::string changes;
    Journal expected;
  };
  Journal folderOnly;
  folderOnly.productFolder = kProduct;
  folderOnly.asideTag = 1;
  folderOnly.folders = {"D:\\x"};
  Journal empty;
  empty.productFolder = kProduct;
  empty.asideTag = 1;
  Journal secondMove = empty;
  secondMove.movedAside = {{"D:\\x\\a", "D:\\x\\a.~replaced-00000002"}};
  secondMove.movesNotMade = {"D:\\x\\a"};
  Journal folderMoved = empty;
  folderMoved.foldersMovedAside = {{"D:\\x", "D:\\x.~replaced-00000002"}};
  folderMoved.folders = {"D:\\x"};
  folderMoved.movesNotMade = {"D:\\x"};
  Journal fileNotMadeThenMoved = empty;
  fileNotMadeThenMoved.movedAside = {{"D:\\x\\a", "D:\\x\\a.~replaced-00000001"}};
  const Case cases[] = {
      {"a folder not made", "D D:\\x\r\nD D:\\x\\y\r\nN D:\\X\\Y\r\n", folderOnly},
      {"a file not made", "D D:\\x\r\nF D:\\x\\a\r\nN D:\\x\\a\r\n", folderOnly},
      {"a taken moved-aside name, then the next",
       "M .~replaced-00000001 D:\\x\\a\r\nN D:\\x\\a\r\nM .~replaced-00000002 D:\\x\\a\r\n",
       secondMove},
      {"a taken name for a folder moved whole, then the next and its new folder",
       "R .~replaced-00000001 D:\\x\r\nN D:\\x\r\nR .~replaced-00000002 D:\\x\r\nD D:\\x\r\n",
       folderMoved},
      {"a file found there, then moved aside: no attempt of the move",
       "F D:\\x\\a\r\nN D:\\x\\a\r\nM .~replaced-00000001 D:\\x\\a\r\n", fileNotMadeThenMoved},
      {"a cut last line", "D D:\\x\r\nF D:\\x\\a", folderOnly},
      {"damaged lines", "Q D:\\q\r\nD D:\\x\r\nF\r\nM nospace\r\n\r\n", folderOnly},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ParseJournal(head + c.changes), c.expected) << c.name;
  }
  // Headers that cannot be read: the journal names nothing.
  for (const std::string& damaged :
       {std::string(), std::string("NorvaneJournal 1\r\n"), std::string("\x8F\x02garbage\r\n"),
        "NorvaneJournal 3\r\nP " + kProduct + "\r\n",
        "NorvaneJournal 3\r\nP " + kProduct + "\r\nD D:\\x\r\n",
        "NorvaneJournal 3\r\nP " + kProduct + "\r\nT 0000001\r\n",
        "NorvaneJournal 3\r\nP " + kProduct + "\r\nT 0000000G\r\n",
        "NorvaneJournal 4\r\nP " + kProduct + "\r\nT 00000001\r\n",
        std::string("NorvaneJournal 1\r\nD D:\\x\r\n")}) {
    EXPECT_EQ(ParseJournal(damaged), std::nullopt) << damaged;
  }
  // The first forms are still read, without a tag.
  Journal untagged = folderOnly;
  untagged.asideTag = 0;
  EXPECT_EQ(ParseJournal("NorvaneJournal 1\r\nP " + kProduct + "\r\nD D:\\x\r\n"), untagged);
  EXPECT_EQ(ParseJournal("NorvaneJournal 2\r\nP " + kProduct + "\r\nD D:\\x\r\n"), untagged);
}

// Start writes what was taken over whole, replacing an earlier journal only
// by the rename; each line after it is on the file at once; Remove deletes
// it and its folder once that is empty.
TEST(JournalFile, TheWriterStartsWholeAppendsAndRemoves) {
  const ScratchDirectory scratch("journal-writer-case");
  std::wstring folder;
  ASSERT_TRUE(GbkToWideExact(scratch / "journals", folder));
  const std::wstring path = folder + L"\\0123456789abcdef.journal";
  {
    JournalWriter earlier;
    ASSERT_TRUE(earlier.Start(path, SampleJournal()));
    EXPECT_EQ(ReadJournalFile(path), SampleJournal());
  }
  Journal taken;
  taken.productFolder = kProduct;
  taken.asideTag = 7;
  taken.folders = {"D:\\x"};
  JournalWriter writer;
  ASSERT_TRUE(writer.Start(path, taken));
  EXPECT_EQ(ReadJournalFile(path), taken);
  ASSERT_TRUE(writer.FileToCreate("D:\\x\\a"));
  ASSERT_TRUE(writer.FileToMoveAside("D:\\x\\b", ".~replaced-00000003"));
  ASSERT_TRUE(writer.FolderToCreate("D:\\x\\y"));
  ASSERT_TRUE(writer.NotMade("D:\\x\\y"));
  ASSERT_TRUE(writer.Flush());
  ASSERT_TRUE(writer.Committed());
  Journal expected = taken;
  expected.files = {"D:\\x\\a"};
  expected.movedAside = {{"D:\\x\\b", "D:\\x\\b.~replaced-00000003"}};
  expected.committed = true;
  EXPECT_EQ(ReadJournalFile(path), expected);
  EXPECT_EQ(NamesIn(scratch / "journals").size(), 1u);
  EXPECT_TRUE(writer.Remove());
  EXPECT_FALSE(PathExists(scratch / "journals"));
}

// A journal set aside takes the tag's name, or the next when that is taken:
// nothing is replaced.
TEST(JournalFile, AJournalSetAsideReplacesNothing) {
  const ScratchDirectory scratch("journal-aside-case");
  std::wstring folder;
  ASSERT_TRUE(GbkToWideExact(scratch.Path(), folder));
  const std::wstring path = folder + L"\\0123456789abcdef.journal";
  ASSERT_TRUE(WriteWholeFile(scratch / "0123456789abcdef.journal.damaged-0000abcd", "earlier"));
  ASSERT_TRUE(WriteWholeFile(scratch / "0123456789abcdef.journal", "garbage"));
  EXPECT_EQ(SetJournalAside(path, 0xabcd), path + L".damaged-0000abce");
  EXPECT_FALSE(PathExists(scratch / "0123456789abcdef.journal"));
  const ByteBlock earlier = ReadWholeFile(scratch / "0123456789abcdef.journal.damaged-0000abcd");
  EXPECT_EQ(std::string(earlier.begin(), earlier.end()), "earlier");
  const ByteBlock moved = ReadWholeFile(scratch / "0123456789abcdef.journal.damaged-0000abce");
  EXPECT_EQ(std::string(moved.begin(), moved.end()), "garbage");
  EXPECT_EQ(SetJournalAside(path, 0xabcd), L"");
}

}  // namespace
