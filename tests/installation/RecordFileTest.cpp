// The record file's form, the union of two installations' records and the
// size the Apps list shows.
#include "installation/RecordFile.h"

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/FileTree.h"
#include "text/TextConversion.h"

namespace {

// "D:\诺文\Norvane": a GBK folder.
const AnsiText kProduct = "D:\\\xC5\xB5\xCE\xC4\\Norvane";

// A last-write time whose two halves both have high bits set.
constexpr std::uint64_t kWriteTime = 0x01DB5E3A9F00C0DEULL;

// The record as an installation writes it: with its place, and the stamp
// of the file it wrote from an entry (the other one was taken over from a
// killed run's journal: no stamp).
InstallationRecord SampleRecord() {
  return {{"D:\\\xC5\xB5\xCE\xC4", kProduct, kProduct + "\\bin"},
          {{kProduct + "\\Norvane.exe", 40960, FileStamp{kWriteTime, 0x0A1B2C3D}},
           {kProduct + "\\bin\\a b.dll", 0}},
          RecordedPlace{kProduct, FileIdentity{0x5800A1F3, 0x1, 0xA74153}}};
}

// The same without a place: the first form, which keeps no stamps.
InstallationRecord FirstFormRecord() {
  InstallationRecord record = SampleRecord();
  record.place.reset();
  for (RecordedFile& file : record.files)
    file.stamp.reset();
  return record;
}

TEST(RecordFile, FormatsOneLinePerEntryAfterItsHeaderAndPlace) {
  EXPECT_EQ(FormatRecord(SampleRecord()),
            "NorvaneRecord 3\r\n"
            "P 5800A1F3 00000001 00A74153 " +
                kProduct +
                "\r\n"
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
                "T 01DB5E3A9F00C0DE 0A1B2C3D\r\n"
                "F 0 " +
                kProduct + "\\bin\\a b.dll\r\n");
  EXPECT_EQ(ParseRecord(FormatRecord(SampleRecord())), SampleRecord());
}

// The second form, as the installer before this one wrote it: the same
// lines without stamps, read as such (its files are never kept).
TEST(RecordFile, ReadsTheSecondFormWithoutStamps) {
  InstallationRecord unstamped = SampleRecord();
  for (RecordedFile& file : unstamped.files)
    file.stamp.reset();
  AnsiText second = FormatRecord(unstamped);
  ASSERT_EQ(second.substr(0, 17), "NorvaneRecord 3\r\n");
  second[14] = '2';
  EXPECT_EQ(ParseRecord(second), unstamped);
  // A stamp line in it is not of its form.
  const std::size_t afterProgram = second.find("\r\n", second.find("Norvane.exe")) + 2;
  EXPECT_EQ(ParseRecord(second.substr(0, afterProgram) + "T 01DB5E3A9F00C0DE 0A1B2C3D\r\n" +
                        second.substr(afterProgram)),
            std::nullopt);
}

// A record without a place (or with one whose identity is unknown) keeps
// the first form, which is still read.
TEST(RecordFile, FormatsAndReadsTheFirstForm) {
  InstallationRecord noIdentity = SampleRecord();
  noIdentity.place->identity.reset();
  EXPECT_EQ(FormatRecord(noIdentity), FormatRecord(FirstFormRecord()));
  EXPECT_EQ(FormatRecord(FirstFormRecord()),
            "NorvaneRecord 1\r\n"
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
  EXPECT_EQ(ParseRecord(FormatRecord(FirstFormRecord())), FirstFormRecord());
  EXPECT_EQ(ParseRecord(FormatRecord({})), InstallationRecord{});
}

TEST(RecordFile, RefusesAnythingElse) {
  const std::string good = FormatRecord(SampleRecord());
  const std::string first = FormatRecord(FirstFormRecord());
  const std::string entries = first.substr(first.find("\r\n") + 2);
  const std::string damaged[] = {
      "",
      "NorvaneRecord 1",                // no line end: a cut file
      "NorvaneRecord 4\r\n",            // another form
      "NorvaneRecord 3\r\n",            // this form without its place
      "NorvaneRecord 2\r\n",            // the second form without its place
      "NorvaneRecord 2\r\n" + entries,  // the same, with entries
      "NorvaneRecord 1\r\nP 5800A1F3 00000001 00A74153 D:\\x\r\n",  // a place in the first form
      good + "P 5800A1F3 00000001 00A74153 D:\\x\r\n",              // a second place
      "NorvaneRecord 2\r\nP 5800a1f3 00000001 00A74153 D:\\x\r\n",  // lower-case digits
      "NorvaneRecord 2\r\nP 5800A1F3 0000001 00A74153 D:\\x\r\n",   // seven digits
      "NorvaneRecord 2\r\nP 5800A1F3 00000001 00A74153 \r\n",       // no folder
      "NorvaneRecord 2\r\nP 5800A1F3 00000001 00A74153\r\n",        // nor its space
      "NorvaneRecord 2\r\nP 5800A1F3  0000001 00A74153 D:\\x\r\n",  // a space for a digit
      "NorvaneRecord 2\r\nP 5800A1F3 00000001 00A7415G D:\\x\r\n",  // not hexadecimal
      good.substr(0, good.size() - 1),                              // the last line cut
      good + "Y D:\\x\r\n",                                         // an unknown line
      good + "X \r\n",                                              // a leftover without a path
      good + "\r\n",                                                // an empty line
      good + "D \r\n",                                              // a folder without a path
      good + "F 12\r\n",                                            // a file without a path
      good + "F  D:\\x\r\n",                                        // a file without a size
      good + "F 1x D:\\x\r\n",                                      // a size that is no number
      good + "F 99999999999999999999 D:\\x\r\n",                    // a size beyond 64 bits
      good + "F -1 D:\\x\r\n",                                      // a negative size
      good + "D D:\\a\nD D:\\b\r\n",                                // a bare LF inside a line
      good + std::string("D D:\\a\0b\r\n", 10),                     // a zero byte
      good.substr(0, good.find("\r\nD ") + 2) +
          "T 01DB5E3A9F00C0DE 0A1B2C3D\r\n",                   // after the place
      first + "T 01DB5E3A9F00C0DE 0A1B2C3D\r\n",               // a stamp in the first form
      good + "F 1 D:\\x\r\nT 01DB5E3A9F00C0DE 0A1B2C3\r\n",    // seven digits of CRC
      good + "F 1 D:\\x\r\nT 1DB5E3A9F00C0DE 0A1B2C3D\r\n",    // fifteen of the time
      good + "F 1 D:\\x\r\nT 01db5e3a9f00c0de 0A1B2C3D\r\n",   // lower-case digits
      good + "F 1 D:\\x\r\nT 01DB5E3A9F00C0DE  0A1B2C3D\r\n",  // two spaces
      good + "F 1 D:\\x\r\nT 01DB5E3A9F00C0DE 0A1B2C3D \r\n",  // a space after it
      good + "F 1 D:\\x\r\nT 01DB5E3A9F00C0DE\r\n",            // no CRC
      good + "F 1 D:\\x\r\nT 01DB5E3A9F00C0DE 0A1B2C3D\r\nT 01DB5E3A9F00C0DE 0A1B2C3D\r\n",
      // two stamps for one file
      good + "F 1 D:\\x\r\nD D:\\y\r\nT 01DB5E3A9F00C0DE 0A1B2C3D\r\n",  // not right after
  };
  for (const std::string& text : damaged) {
    EXPECT_EQ(ParseRecord(text), std::nullopt) << testing::PrintToString(text);
  }
}

// Leftovers come after the files, in either form.
TEST(RecordFile, FormatsAndReadsLeftovers) {
  InstallationRecord withLeftovers = SampleRecord();
  withLeftovers.leftovers = {kProduct + "\\Norvane.exe.~replaced-0badf00d"};
  const AnsiText text = FormatRecord(withLeftovers);
  const AnsiText lastLine = "X " + withLeftovers.leftovers[0] + "\r\n";
  EXPECT_EQ(text.substr(text.size() - lastLine.size()), lastLine);
  EXPECT_EQ(ParseRecord(text), withLeftovers);
  withLeftovers.place.reset();
  withLeftovers.files[0].stamp.reset();
  EXPECT_EQ(ParseRecord(FormatRecord(withLeftovers)), withLeftovers);
}

// A record of every user's installation says so on the line after its
// place; one of the current user's has no such line. The scope line is
// salvaged from a damaged record too, and the later record's scope wins a
// merge.
TEST(RecordFile, FormatsAndReadsTheMachineScope) {
  InstallationRecord machine = SampleRecord();
  machine.scope = InstallationScope::kMachine;
  const AnsiText text = FormatRecord(machine);
  const AnsiText place = "P 5800A1F3 00000001 00A74153 " + kProduct + "\r\n";
  EXPECT_EQ(text.substr(text.find(place) + place.size(), 11), "S machine\r\n");
  EXPECT_EQ(ParseRecord(text), machine);
  EXPECT_EQ(FormatRecord(SampleRecord()).find("S "), AnsiText::npos);
  EXPECT_EQ(ParseRecord(FormatRecord(SampleRecord()))->scope, InstallationScope::kUser);
  for (const char* other : {"S user\r\n", "S MACHINE\r\n", "S machine \r\n", "S\r\n"}) {
    EXPECT_EQ(ParseRecord(FormatRecord(SampleRecord()) + other), std::nullopt) << other;
  }

  const ScratchDirectory scratch("record-scope-case");
  const AnsiText path = scratch / "Uninstall.dat";
  ASSERT_TRUE(WriteWholeFile(path, "NorvaneRecor\r\nS machine\r\nD D:\\a\r\n"));
  EXPECT_EQ(SalvageRecordFile(path).scope, InstallationScope::kMachine);

  EXPECT_EQ(MergeRecords(machine, SampleRecord()).scope, InstallationScope::kUser);
  EXPECT_EQ(MergeRecords(SampleRecord(), machine).scope, InstallationScope::kMachine);
}

// What a damaged record still says, line by line; a cut last line is not
// taken (its path may be cut short).
TEST(RecordFile, SalvagesTheWholeLinesOfADamagedRecord) {
  const ScratchDirectory scratch("record-salvage-case");
  const AnsiText path = scratch / "Uninstall.dat";
  EXPECT_EQ(SalvageRecordFile(path), InstallationRecord{});
  // A stamp is taken only right after its file's line.
  ASSERT_TRUE(WriteWholeFile(path,
                             "NorvaneRecor\r\nD D:\\a\r\n??\r\nF 3 D:\\a\\b\r\n"
                             "T 0000000000000002 00000003\r\nF 4 D:\\a\\d\r\n??\r\n"
                             "T 0000000000000005 00000006\r\n"
                             "X D:\\a\\c.~replaced-1\r\nD D:\\a\\cut"));
  EXPECT_EQ(ReadRecordFile(path), std::nullopt);
  InstallationRecord expected = {{"D:\\a"}, {{"D:\\a\\b", 3, FileStamp{2, 3}}, {"D:\\a\\d", 4}}};
  expected.leftovers = {"D:\\a\\c.~replaced-1"};
  EXPECT_EQ(SalvageRecordFile(path), expected);
}

// The record as it reads in the folder it is read from.
InstallationRecord ReadIn(const AnsiText& folder) {
  InstallationRecord record = SampleRecord();
  record.folders = {"D:\\\xC5\xB5\xCE\xC4", folder, folder + "\\bin"};
  record.files = {{folder + "\\Norvane.exe", 40960, FileStamp{kWriteTime, 0x0A1B2C3D}},
                  {folder + "\\bin\\a b.dll", 0}};
  return record;
}

TEST(RecordFile, WritesWholeAndReadsBack) {
  const ScratchDirectory scratch("record-file-case");
  const AnsiText path = scratch / "\xBC\xC7\xC2\xBC.dat";  // 记录.dat
  EXPECT_EQ(ReadRecordFile(path), std::nullopt);
  InstallationRecord here = SampleRecord();
  here.place->productFolder = scratch.Path();
  ASSERT_TRUE(WriteRecordFile(path, here));
  EXPECT_EQ(ReadRecordFile(path), here);
  // A second write replaces the first and leaves no helper file.
  ASSERT_TRUE(WriteRecordFile(path, {}));
  EXPECT_EQ(ReadRecordFile(path), InstallationRecord{});
  EXPECT_EQ(NamesIn(scratch.Path()), std::vector<std::string>{"\xBC\xC7\xC2\xBC.dat"});
  ASSERT_TRUE(WriteWholeFile(path, "NorvaneRecord 1\r\nD"));
  EXPECT_EQ(ReadRecordFile(path), std::nullopt);
}

// A record written for "D:\诺文\Norvane" and read from another folder (the
// product folder renamed or moved): the paths inside the recorded folder
// read as inside this one, the parents and the place as recorded. A record
// of the first form is read so by the folder of its Norvane.exe.
TEST(RecordFile, ReadsThePathsOfItsProductFolderAsWhereItIsRead) {
  const ScratchDirectory scratch("record-file-moved");
  const AnsiText path = scratch / "Uninstall.dat";
  ASSERT_TRUE(WriteWholeFile(path, FormatRecord(SampleRecord())));
  EXPECT_EQ(ReadRecordFile(path), ReadIn(scratch.Path()));

  InstallationRecord implied = ReadIn(scratch.Path());
  implied.place = RecordedPlace{kProduct, std::nullopt};
  implied.files[0].stamp.reset();
  ASSERT_TRUE(WriteWholeFile(path, FormatRecord(FirstFormRecord())));
  EXPECT_EQ(ReadRecordFile(path), implied);
  // The shortest Norvane.exe names the folder, in any letter case; a name
  // that merely ends so does not.
  InstallationRecord deeper = FirstFormRecord();
  deeper.files.insert(deeper.files.begin(), {kProduct + "\\sub\\Norvane.exe", 1});
  deeper.files.push_back({kProduct + "\\xNorvane.exe", 1});
  deeper.files[1].path = kProduct + "\\NORVANE.EXE";
  ASSERT_TRUE(WriteWholeFile(path, FormatRecord(deeper)));
  const std::optional<InstallationRecord> read = ReadRecordFile(path);
  ASSERT_TRUE(read.has_value());
  EXPECT_EQ(read->place, implied.place);
  EXPECT_EQ(read->files[0].path, scratch.Path() + "\\sub\\Norvane.exe");
  // A "乗" (0x81 0x5C in GBK: its second byte is a backslash) before the
  // name: no folder ends there.
  const InstallationRecord trailByte = {
      {}, {{"D:\\x\\\x81\x5CNorvane.exe", 1}, {"D:\\x\\a.dll", 1}}, std::nullopt};
  ASSERT_TRUE(WriteWholeFile(path, FormatRecord(trailByte)));
  EXPECT_EQ(ReadRecordFile(path), trailByte);
  // Without a Norvane.exe a first-form record has no place and reads as
  // written.
  const InstallationRecord noProgram = {{"D:\\x"}, {{"D:\\x\\a.dll", 1}}, std::nullopt};
  ASSERT_TRUE(WriteWholeFile(path, FormatRecord(noProgram)));
  EXPECT_EQ(ReadRecordFile(path), noProgram);
}

TEST(RecordFile, AWriteThatFailsChangesNothing) {
  const ScratchDirectory scratch("record-file-fails");
  const AnsiText path = scratch / "Uninstall.dat";
  ASSERT_TRUE(WriteRecordFile(path, SampleRecord()));
  // A folder where the helper file would go.
  ASSERT_TRUE(CreateDirectoryA((path + ".new").c_str(), nullptr));
  EXPECT_FALSE(WriteRecordFile(path, {}));
  EXPECT_EQ(ReadRecordFile(path), ReadIn(scratch.Path()));
  // A folder in the record's own place.
  const AnsiText folderInPlace = scratch / "InPlace.dat";
  ASSERT_TRUE(CreateDirectoryA(folderInPlace.c_str(), nullptr));
  EXPECT_FALSE(WriteRecordFile(folderInPlace, SampleRecord()));
  EXPECT_FALSE(PathExists(folderInPlace + ".new"));
}

// A kept installation's record, rewritten at its UTF-16 path with the
// leftovers its commit could not delete: only those change, and a record
// that cannot be read whole is left as it is.
TEST(RecordFile, RewritesOnlyItsLeftovers) {
  const ScratchDirectory scratch("record-leftovers-case");
  const AnsiText path = scratch / "\xBC\xC7\xC2\xBC.dat";  // 记录.dat
  std::wstring widePath;
  ASSERT_TRUE(GbkToWideExact(path, widePath));
  const std::vector<AnsiText> left = {kProduct + "\\a.dll.~replaced-1"};
  EXPECT_FALSE(RewriteRecordLeftovers(L"", left));
  EXPECT_FALSE(RewriteRecordLeftovers(widePath, left));
  EXPECT_FALSE(PathExists(path));

  const std::string damaged = "NorvaneRecord 2\r\nD D:\\a\r\n";
  ASSERT_TRUE(WriteWholeFile(path, damaged));
  EXPECT_FALSE(RewriteRecordLeftovers(widePath, left));
  EXPECT_EQ(ReadWholeFile(path), ByteBlock(damaged.begin(), damaged.end()));

  InstallationRecord here = SampleRecord();
  here.place->productFolder = scratch.Path();
  here.leftovers = {kProduct + "\\old.~replaced-7"};
  ASSERT_TRUE(WriteRecordFile(path, here));
  ASSERT_TRUE(RewriteRecordLeftovers(widePath, left));
  here.leftovers = left;
  EXPECT_EQ(ReadRecordFile(path), here);
  EXPECT_EQ(NamesIn(scratch.Path()), std::vector<std::string>{"\xBC\xC7\xC2\xBC.dat"});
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

// A file in both keeps the later stamp, also none: a file the later run
// took over from a killed run's journal has none, and must not be kept on
// the strength of the earlier one.
TEST(MergeRecords, AFileInBothKeepsTheLaterStamp) {
  const FileStamp old{1, 0xAAAAAAAA};
  const FileStamp fresh{2, 0xBBBBBBBB};
  const InstallationRecord earlier = {
      {}, {{"D:\\x\\a.dll", 1, old}, {"D:\\x\\b.dll", 2, old}, {"D:\\x\\c.dll", 3, old}}};
  const InstallationRecord later = {{}, {{"D:\\x\\A.DLL", 4, fresh}, {"D:\\x\\b.dll", 5}}};
  const InstallationRecord expected = {
      {}, {{"D:\\x\\a.dll", 4, fresh}, {"D:\\x\\b.dll", 5}, {"D:\\x\\c.dll", 3, old}}};
  EXPECT_EQ(MergeRecords(earlier, later), expected);
}

// An earlier record written for another product folder, read here after
// the folder was renamed: its parents at the old place are not this
// installation's; what lies inside the folder is. The later place stays.
TEST(MergeRecords, LeavesTheParentsOfAnOldPlace) {
  const FileIdentity identity{1, 2, 3};
  const InstallationRecord earlier = {{"D:\\old", "D:\\new\\Norvane", "D:\\new\\Norvane\\bin"},
                                      {{"D:\\new\\Norvane\\Norvane.exe", 100}},
                                      RecordedPlace{"D:\\old\\Norvane", identity}};
  const InstallationRecord later = {{"D:\\new\\Norvane\\docs"},
                                    {{"D:\\new\\Norvane\\Norvane.exe", 120}},
                                    RecordedPlace{"D:\\new\\Norvane", identity}};
  const InstallationRecord expected = {
      {"D:\\new\\Norvane", "D:\\new\\Norvane\\bin", "D:\\new\\Norvane\\docs"},
      {{"D:\\new\\Norvane\\Norvane.exe", 120}},
      later.place};
  EXPECT_EQ(MergeRecords(earlier, later), expected);
  // The same folder in another letter case is no other place.
  InstallationRecord sameFolder = earlier;
  sameFolder.place->productFolder = "d:\\NEW\\norvane";
  EXPECT_EQ(MergeRecords(sameFolder, later).folders.front(), "D:\\old");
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
