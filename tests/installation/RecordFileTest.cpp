// The record file's form, the union of two installations' records and the
// size the Apps list shows.
#include "installation/RecordFile.h"

#include <windows.h>

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/FileTree.h"

namespace {

// "D:\诺文\Norvane": a GBK folder.
const AnsiText kProduct = "D:\\\xC5\xB5\xCE\xC4\\Norvane";

InstallationRecord SampleRecord() {
  return {{"D:\\\xC5\xB5\xCE\xC4", kProduct, kProduct + "\\bin"},
          {{kProduct + "\\Norvane.exe", 40960}, {kProduct + "\\bin\\a b.dll", 0}}};
}

TEST(RecordFile, FormatsOneLinePerEntryAfterItsHeader) {
  EXPECT_EQ(FormatRecord(SampleRecord()),
            "NorvaneRecord 2\r\n"
            "D D:\\\xC5\xB5\xCE\xC4\r\n"
            "D " +
                kProduct +
                "\r\n"
                "D " +
                kProduct +
                "\\bin\r\n"
                "F 40960 " +
                kProduct +
                "\\Norvane.exe\r\n"
                "F 0 " +
                kProduct + "\\bin\\a b.dll\r\n");
  EXPECT_EQ(ParseRecord(FormatRecord(SampleRecord())), SampleRecord());
  EXPECT_EQ(ParseRecord(FormatRecord({})), InstallationRecord{});
}

TEST(RecordFile, RefusesAnythingElse) {
  const std::string good = FormatRecord(SampleRecord());
  const std::string damaged[] = {
      "",
      "NorvaneRecord 1",                          // no line end: a cut file
      "NorvaneRecord 3\r\n",                      // another form
      "NorvaneRecord 1\r\nX D:\\x\r\n",           // a leftover in the first form
      good.substr(0, good.size() - 1),            // the last line cut
      good + "Y D:\\x\r\n",                       // an unknown line
      good + "X \r\n",                            // a leftover without a path
      good + "\r\n",                              // an empty line
      good + "D \r\n",                            // a folder without a path
      good + "F 12\r\n",                          // a file without a path
      good + "F  D:\\x\r\n",                      // a file without a size
      good + "F 1x D:\\x\r\n",                    // a size that is no number
      good + "F 99999999999999999999 D:\\x\r\n",  // a size beyond 64 bits
      good + "F -1 D:\\x\r\n",                    // a negative size
      good + "D D:\\a\nD D:\\b\r\n",              // a bare LF inside a line
      good + std::string("D D:\\a\0b\r\n", 10),   // a zero byte
  };
  for (const std::string& text : damaged) {
    EXPECT_EQ(ParseRecord(text), std::nullopt) << testing::PrintToString(text);
  }
}

// The first form, written by earlier installers, is read; leftovers come
// after the files.
TEST(RecordFile, ReadsTheFirstFormAndLeftovers) {
  std::string first = FormatRecord(SampleRecord());
  first.replace(0, 15, "NorvaneRecord 1");
  EXPECT_EQ(ParseRecord(first), SampleRecord());
  InstallationRecord withLeftovers = SampleRecord();
  withLeftovers.leftovers = {kProduct + "\\Norvane.exe.~replaced-0badf00d"};
  const AnsiText text = FormatRecord(withLeftovers);
  const AnsiText lastLine = "X " + withLeftovers.leftovers[0] + "\r\n";
  EXPECT_EQ(text.substr(text.size() - lastLine.size()), lastLine);
  EXPECT_EQ(ParseRecord(text), withLeftovers);
}

// What a damaged record still says, line by line; a cut last line is not
// taken (its path may be cut short).
TEST(RecordFile, SalvagesTheWholeLinesOfADamagedRecord) {
  const ScratchDirectory scratch("record-salvage-case");
  const AnsiText path = scratch / "Uninstall.dat";
  EXPECT_EQ(SalvageRecordFile(path), InstallationRecord{});
  ASSERT_TRUE(WriteWholeFile(path,
                             "NorvaneRecor\r\nD D:\\a\r\n??\r\nF 3 D:\\a\\b\r\n"
                             "X D:\\a\\c.~replaced-1\r\nD D:\\a\\cut"));
  EXPECT_EQ(ReadRecordFile(path), std::nullopt);
  const InstallationRecord expected = {{"D:\\a"}, {{"D:\\a\\b", 3}}, {"D:\\a\\c.~replaced-1"}};
  EXPECT_EQ(SalvageRecordFile(path), expected);
}

TEST(RecordFile, WritesWholeAndReadsBack) {
  const ScratchDirectory scratch("record-file-case");
  const AnsiText path = scratch / "\xBC\xC7\xC2\xBC.dat";  // 记录.dat
  EXPECT_EQ(ReadRecordFile(path), std::nullopt);
  ASSERT_TRUE(WriteRecordFile(path, SampleRecord()));
  EXPECT_EQ(ReadRecordFile(path), SampleRecord());
  // A second write replaces the first and leaves no helper file.
  ASSERT_TRUE(WriteRecordFile(path, {}));
  EXPECT_EQ(ReadRecordFile(path), InstallationRecord{});
  EXPECT_EQ(NamesIn(scratch.Path()), std::vector<std::string>{"\xBC\xC7\xC2\xBC.dat"});
  ASSERT_TRUE(WriteWholeFile(path, "NorvaneRecord 1\r\nD"));
  EXPECT_EQ(ReadRecordFile(path), std::nullopt);
}

TEST(RecordFile, AWriteThatFailsChangesNothing) {
  const ScratchDirectory scratch("record-file-fails");
  const AnsiText path = scratch / "Uninstall.dat";
  ASSERT_TRUE(WriteRecordFile(path, SampleRecord()));
  // A folder where the helper file would go.
  ASSERT_TRUE(CreateDirectoryA((path + ".new").c_str(), nullptr));
  EXPECT_FALSE(WriteRecordFile(path, {}));
  EXPECT_EQ(ReadRecordFile(path), SampleRecord());
  // A folder in the record's own place.
  const AnsiText folderInPlace = scratch / "InPlace.dat";
  ASSERT_TRUE(CreateDirectoryA(folderInPlace.c_str(), nullptr));
  EXPECT_FALSE(WriteRecordFile(folderInPlace, SampleRecord()));
  EXPECT_FALSE(PathExists(folderInPlace + ".new"));
}

TEST(MergeRecords, KeepsEveryPathOfBothOnce) {
  const InstallationRecord earlier = {
      {"D:\\x", "D:\\x\\Norvane", "D:\\x\\Norvane\\old"},
      {{"D:\\x\\Norvane\\Norvane.exe", 100}, {"D:\\x\\Norvane\\old\\gone.dll", 7}}};
  // The second installation finds the folders there and replaces the
  // program; it adds one folder and one file, and names one path in
  // another letter case.
  const InstallationRecord later = {
      {"D:\\x\\Norvane\\new"},
      {{"d:\\X\\norvane\\NORVANE.EXE", 120}, {"D:\\x\\Norvane\\new\\b.dll", 9}}};
  const InstallationRecord expected = {
      {"D:\\x", "D:\\x\\Norvane", "D:\\x\\Norvane\\old", "D:\\x\\Norvane\\new"},
      {{"D:\\x\\Norvane\\Norvane.exe", 120},
       {"D:\\x\\Norvane\\old\\gone.dll", 7},
       {"D:\\x\\Norvane\\new\\b.dll", 9}}};
  EXPECT_EQ(MergeRecords(earlier, later), expected);
  EXPECT_EQ(MergeRecords({}, later), later);
  EXPECT_EQ(MergeRecords(later, later), later);
}

TEST(EstimatedSizeKiB, RoundsTheSumUp) {
  EXPECT_EQ(EstimatedSizeKiB({}, 0), 0u);
  EXPECT_EQ(EstimatedSizeKiB({{}, {{"a", 1}}}, 0), 1u);
  EXPECT_EQ(EstimatedSizeKiB({{}, {{"a", 1024}, {"b", 1024}}}, 0), 2u);
  EXPECT_EQ(EstimatedSizeKiB({{}, {{"a", 1000}}}, 1048), 2u);
  EXPECT_EQ(EstimatedSizeKiB({{}, {{"a", 1000}}}, 1049), 3u);
  EXPECT_EQ(EstimatedSizeKiB({{}, {{"a", 1ULL << 50}}}, 0), 0xFFFFFFFFu);
}

}  // namespace
