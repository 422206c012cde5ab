/*
 * Exercises FindArchiveFault and FindArchiveFileFault, which answer with an empty string for an
 * acceptable product archive and otherwise with a message that names the entry, or "archive", and
 * the rule it breaks. Table rows start from MinimalProduct, alter the model before BuildArchive
 * turns it into bytes, alter the bytes afterwards, or do both. Model edits give archives that are
 * well formed except for the chosen property, while byte edits make headers, data and end record
 * contradict each other. One table must pass, one must fail with given message prefixes, and one
 * covers file names that Windows refuses. The last tests go through real files in the working
 * directory to cover reading and the size limit.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "tests/tools/host/TestArchive.h"
#include "tools/host/ArchiveCheck.h"

namespace {

// One table row. Either callback may be null, which leaves that stage untouched; when both are
// set, changeModel runs first and changeBytes sees the finished archive.
struct ArchiveCase {
  const char* what;
  // Runs before the build, so BuildArchive derives the archive from the changed model.
  std::function<void(TestArchive&)> changeModel;
  // Runs after the build, so it can create contradictions, such as a CRC-32 that does not match
  // the data.
  std::function<void(ArchiveData&)> changeBytes;
  std::string expected;  // the start of the message: entry (or "archive") and rule
};

// Appends a stored, unflagged file (method 0, flags 0, attributes 0x20) with the four bytes
// "data". After MinimalProduct's two entries it becomes entry 3, the number the messages expect. A
// name ending in a slash gets the data too, which is how the case for "Norvane/data/" breaks the
// directories rule.
void AddFile(TestArchive& model, const std::string& name) {
  model.entries.push_back({name, "data", 0, 0, 0x20, "", ""});
}

// The lambda captures the name by value because it runs later, inside Fault, when the temporary
// string passed here is already gone.
std::function<void(TestArchive&)> WithFile(const std::string& name) {
  return [name](TestArchive& model) { AddFile(model, name); };
}

// Returns an extra field holding one ZIP64 block with 16 zero bytes of payload. The block is well
// formed, so an archive carrying it is refused for using ZIP64 and not for a malformed extra
// field.
std::string Zip64Block() {
  std::string extra;
  AppendExtraBlock(extra, kZip64ExtraId, std::string(16, '\0'));
  return extra;
}

// Builds a fresh model for each call, so no row can inherit changes from an earlier one. The
// result is the full message, or an empty string when the archive is accepted.
std::string Fault(const ArchiveCase& archiveCase) {
  TestArchive model = MinimalProduct();
  // An std::function made from nullptr is empty and tests false; calling it would throw
  // std::bad_function_call.
  if (archiveCase.changeModel) {
    archiveCase.changeModel(model);
  }
  ArchiveData archive = BuildArchive(model);
  if (archiveCase.changeBytes) {
    archiveCase.changeBytes(archive);
  }
  return FindArchiveFault(archive);
}

// Guards against rules that are too strict: most rows sit just beside a refused case in the tests
// below. The answer must be exactly empty, and the expected field of the rows is not read here.
TEST(ArchiveCheck, AcceptsArchivesTheInstallerCanUnpack) {
  // In GBK a trail byte can be 0x5C or 0x7C, the ASCII codes of backslash and bar, so names must
  // be scanned by character: a scan by byte would split 0x81 0x5C at a separator that is not
  // there. The longest accepted name is 8 bytes of "Norvane/" plus 251, which makes 259; the fault
  // table uses 252 to reach 260.
  const ArchiveCase cases[] = {
      {"the minimal product", nullptr, nullptr, ""},
      {"a name whose second GBK byte is a backslash (\xe4\xb9\x97)",
       WithFile("Norvane/\x81\x5C\xB7\xA8\xB1\xED.csv"), nullptr, ""},
      {"a name whose second GBK byte is a bar (\xe4\xba\x85)", WithFile("Norvane/\x81\x7C.txt"),
       nullptr, ""},
      {"names that only start like device names",
       [](TestArchive& model) {
         // A device name counts only when it is the whole part before the first dot. CONSOLE,
         // COM10 and LPT0 therefore pass, while CON, COM1 and LPT1 are refused further down.
         for (const char* name : {"Norvane/CONSOLE.txt", "Norvane/COM10", "Norvane/LPT0.log",
                                  "Norvane/nully", "Norvane/con-fig.ini", "Norvane/AUX_/x"}) {
           AddFile(model, name);
         }
       },
       nullptr, ""},
      {"dots inside names",
       [](TestArchive& model) {
         // Two dots are a parent directory only when they are the entire component. Leading dots
         // are accepted as well; it is a trailing dot that Windows file names may not have.
         AddFile(model, "Norvane/a..b");
         AddFile(model, "Norvane/.config");
         AddFile(model, "Norvane/...x");
       },
       nullptr, ""},
      {"a name of exactly 259 bytes", WithFile("Norvane/" + std::string(251, 'n')), nullptr, ""},
      {"a deflated entry", [](TestArchive& model) { model.entries[1].method = 8; }, nullptr, ""},
      {"Unix modes in the upper half of the attributes",
       [](TestArchive& model) { model.entries[1].externalAttributes = 0x81A40020; }, nullptr, ""},
      {"two entries for one directory",
       [](TestArchive& model) {
         // The second entry has no trailing slash and differs in case, but attribute 0x10 makes it
         // a directory and paths compare without regard to case. Repeating a directory is
         // harmless, whereas repeating a file is a tree fault.
         model.entries.push_back({"Norvane/bin/", "", 0, 0, 0x10, "", ""});
         model.entries.push_back({"Norvane/BIN", "", 0, 0, 0x10, "", ""});
       },
       nullptr, ""},
      {"empty files, stored and deflated",
       [](TestArchive& model) {
         // Zero bytes of data must not be taken for a directory: neither name ends in a slash and
         // attribute 0x10 is not set.
         model.entries.push_back({"Norvane/empty.txt", "", 0, 0, 0x20, "", ""});
         model.entries.push_back({"Norvane/empty.cfg", "", 8, 0, 0x20, "", ""});
       },
       nullptr, ""},
      {"GBK names marked UTF-8, as bsdtar writes them",
       [](TestArchive& model) {
         // Flags 0x0808 are bit 11, the UTF-8 mark, and bit 3. The name bytes are GBK and not
         // valid UTF-8: 0xCE would need a following byte from 0x80 to 0xBF, but 0xC4 follows. The
         // mark alone is thus no reason to refuse a name.
         model.entries.push_back(
             {"Norvane/\xCE\xC4\xB5\xB5/\xCB\xB5\xC3\xF7.txt", "notes", 8, 0x0808, 0x20, "", ""});
       },
       nullptr, ""},
      {"an ASCII name marked UTF-8",
       [](TestArchive& model) {
         // ASCII bytes read the same in GBK and UTF-8, so the mark changes nothing about this
         // name.
         model.entries.push_back({"Norvane/readme.txt", "readme", 0, 0x0800, 0x20, "", ""});
       },
       nullptr, ""},
      {"the main program before its folder's entry",
       [](TestArchive& model) { std::swap(model.entries[0], model.entries[1]); }, nullptr, ""},
  };
  for (const ArchiveCase& archiveCase : cases) {
    EXPECT_EQ(Fault(archiveCase), "") << archiveCase.what;
  }
}

// Each row aims at one rule, and the expected prefix also pins which rule is reported when an
// archive breaks several. Reordering the checks can fail rows here even if every bad archive is
// still refused.
TEST(ArchiveCheck, NamesTheEntryAndTheRuleOfEachFault) {
  // Messages count entries from 1, while model.entries and the Patch helpers count from 0, so
  // index 1 is "entry 2". Offsets inside names count from 0: "Norvane/a" is 9 bytes long, so a
  // lead byte after it is at offset 9.
  const ArchiveCase cases[] = {
      {"bytes before the first local header", [](TestArchive& model) { model.prefix = "SFX!"; },
       nullptr, "entry 1: start: "},
      {"a first entry with an empty name",
       [](TestArchive& model) {
         // The nameless entry goes in at the front, since the start rule looks at the first local
         // header; the folder entry moves to second place.
         model.entries.insert(model.entries.begin(), {"", "x", 0, 0, 0x20, "", ""});
       },
       nullptr, "entry 1: start: "},
      {"a first name of 32768 bytes", nullptr,
       [](ArchiveData& archive) {
         // 32768 is 0x8000, one more than a signed 16-bit number can hold. Only the local header
         // changes, so it also disagrees with the central one, yet the start rule must be the one
         // reported.
         PatchLocal(archive, 0, [](LocalFileHeader& h) { h.nameLength = 32768; });
       },
       "entry 1: start: "},
      {"bytes after the end record", [](TestArchive& model) { model.trailer = "junk"; }, nullptr,
       "archive: end: 4 bytes follow the end record"},
      {"an archive comment that runs to the end",
       [](TestArchive& model) { model.comment = "product"; }, nullptr,
       "archive: end: the end record has a comment of 7 bytes; the archive must end in the "
       "22-byte end record with comment length 0"},
      // The reader takes the last signature: it would open an archive of 0
      // entries, answer 1 and install nothing.
      {"a comment that holds a fake end record and four bytes",
       [](TestArchive& model) {
         // Value initialisation zeroes the counts and the comment length, so the fake record
         // describes an empty archive that ends right after its 22 bytes. The four bytes of "tail"
         // are then what follows the last end record.
         EndOfCentralDirectory fake{};
         fake.signature = kEndRecordSignature;
         model.comment = std::string(reinterpret_cast<const char*>(&fake), sizeof(fake)) + "tail";
       },
       nullptr, "archive: end: 4 bytes follow the end record"},
      {"a comment length in the last record", nullptr,
       [](ArchiveData& archive) { archive[archive.size() - 2] = 5; },
       "archive: end: the end record declares a comment of 5 bytes; its comment length must be 0"},
      {"an end-record signature inside the end record", nullptr,
       [](ArchiveData& archive) {
         // Six bytes before the end is offset 16 of the 22-byte record, the field for the central
         // directory's offset. The signature there lies inside the real record, so a backward
         // search meets it first. memcpy is used because the position need not be aligned for a
         // 32-bit write.
         const std::uint32_t signature = kEndRecordSignature;
         std::memcpy(archive.data() + archive.size() - 6, &signature, sizeof(signature));
       },
       "archive: end: an end-record signature at offset "},
      {"no end record", nullptr, [](ArchiveData& archive) { archive.resize(archive.size() - 22); },
       "archive: end: no end-of-central-directory record"},
      {"a second disk", [](TestArchive& model) { model.diskNumber = 1; }, nullptr,
       "archive: volumes: "},
      {"the central directory on another disk",
       [](TestArchive& model) { model.centralDirectoryDisk = 2; }, nullptr, "archive: volumes: "},
      {"entry counts that differ", [](TestArchive& model) { model.entriesOnDiskExtra = 1; },
       nullptr, "archive: volumes: "},
      {"a ZIP64 end locator",
       [](TestArchive& model) {
         // Signature plus 16 zero bytes make 20 bytes, the size of a ZIP64 end locator. It sits in
         // the same place as the "gap" of the next row, but must be recognised and reported under
         // the size rule.
         model.between = std::string("PK\x06\x07", 4) + std::string(16, '\0');
       },
       nullptr, "archive: size: "},
      {"bytes between the central directory and the end record",
       [](TestArchive& model) { model.between = "gap"; }, nullptr, "archive: central directory: "},
      {"a central directory size one short", nullptr,
       [](ArchiveData& archive) { archive[archive.size() - 10] -= 1; },
       "archive: central directory: "},
      {"a ZIP64 size marker", nullptr,
       [](ArchiveData& archive) {
         // A size of 0xFFFFFFFF means that the true value is in a ZIP64 extra field. The local
         // header keeps the real size, so the marker must be noticed before the two headers are
         // compared.
         PatchCentral(archive, 1, [](CentralFileHeader& h) { h.uncompressedSize = 0xFFFFFFFF; });
       },
       "entry 2 \"Norvane/Norvane.exe\": size: "},
      {"a ZIP64 extra field in the central directory",
       [](TestArchive& model) { model.entries[1].centralExtra = Zip64Block(); }, nullptr,
       "entry 2 \"Norvane/Norvane.exe\": size: "},
      {"a ZIP64 extra field in the local header",
       [](TestArchive& model) { model.entries[1].localExtra = Zip64Block(); }, nullptr,
       "entry 2 \"Norvane/Norvane.exe\": size: "},
      {"a malformed central extra field",
       [](TestArchive& model) {
         // The block header declares 9 bytes of payload (0x09 0x00) but only "xx" follows. The
         // explicit length of 6 is needed because the literal contains a zero byte, at which the
         // string would otherwise end.
         model.entries[1].centralExtra = std::string("\x75\x70\x09\x00xx", 6);
       },
       nullptr, "entry 2 \"Norvane/Norvane.exe\": central directory: "},
      {"an entry on disk 1", nullptr,
       [](ArchiveData& archive) {
         PatchCentral(archive, 1, [](CentralFileHeader& h) { h.diskNumberStart = 1; });
       },
       "entry 2 \"Norvane/Norvane.exe\": volumes: "},
      {"traditional encryption", [](TestArchive& model) { model.entries[1].flags = 0x0001; },
       nullptr, "entry 2 \"Norvane/Norvane.exe\": encryption: "},
      {"strong encryption", [](TestArchive& model) { model.entries[1].flags = 0x0040; }, nullptr,
       "entry 2 \"Norvane/Norvane.exe\": encryption: "},
      {"method 12", [](TestArchive& model) { model.entries[1].method = 12; }, nullptr,
       "entry 2 \"Norvane/Norvane.exe\": methods: method 12"},
      {"method 1", [](TestArchive& model) { model.entries[0].method = 1; }, nullptr,
       "entry 1 \"Norvane/\": methods: method 1"},
      {"a name of 260 bytes", WithFile("Norvane/" + std::string(252, 'n')), nullptr,
       "entry 3 \"Norvane/" + std::string(252, 'n') + "\": names: 260 bytes, more than 259"},
      {"an absolute name", WithFile("/Norvane/x"), nullptr,
       "entry 3 \"/Norvane/x\": names: not a relative path"},
      {"an absolute name with a backslash", WithFile("\\Norvane\\x"), nullptr,
       "entry 3 \"\\Norvane\\x\": names: not a relative path"},
      {"a drive letter", WithFile("C:Norvane/x"), nullptr,
       "entry 3 \"C:Norvane/x\": names: not a relative path"},
      {"a parent component", WithFile("Norvane/../x"), nullptr,
       "entry 3 \"Norvane/../x\": names: a component is the parent directory"},
      {"a parent component behind a backslash", WithFile("Norvane/a\\..\\..\\x"), nullptr,
       "entry 3 \"Norvane/a\\..\\..\\x\": names: a component is the parent directory"},
      {"a parent component behind a lead byte without trail byte", WithFile("Norvane/\x81/../../x"),
       nullptr, "entry 3 \"Norvane/\\x81/../../x\": names: a component is the parent"},
      {"a parent component first", WithFile("../Norvane/x"), nullptr,
       "entry 3 \"../Norvane/x\": names: a component is the parent directory"},
      {"another top folder", WithFile("Other/x"), nullptr, "entry 3 \"Other/x\": top folder: "},
      {"the top folder in other case", WithFile("norvane/x"), nullptr,
       "entry 3 \"norvane/x\": top folder: "},
      {"a file named like the top folder", WithFile("Norvane"), nullptr,
       "entry 3 \"Norvane\": top folder: "},
      {"no main program", [](TestArchive& model) { model.entries.pop_back(); }, nullptr,
       "archive: top folder: no file entry \"Norvane/Norvane.exe\""},
      {"the main program as a directory entry",
       [](TestArchive& model) {
         // The data must go as well: a directory entry that lists data breaks the directories
         // rule, and that fault would be reported instead of the missing main program.
         model.entries[1].data.clear();
         model.entries[1].externalAttributes = 0x10;
       },
       nullptr, "archive: top folder: no file entry \"Norvane/Norvane.exe\""},
      {"the main program as a Unix directory",
       [](TestArchive& model) {
         model.entries[1].data.clear();
         // The upper half, 0x41ED, is a Unix mode whose type bits 0x4000 mean directory. The lower
         // half is zero, so the DOS directory bit 0x10 is not set and the Unix type alone must
         // decide.
         model.entries[1].externalAttributes = 0x41ED0000;
       },
       nullptr, "archive: top folder: no file entry \"Norvane/Norvane.exe\""},
      {"the main program with data and the Unix directory type",
       [](TestArchive& model) { model.entries[1].externalAttributes = 0x41ED0000; }, nullptr,
       "entry 2 \"Norvane/Norvane.exe\": directories: a directory entry (attributes 0x41ED0000) "
       "lists 10 bytes of data"},
      {"a name ending in a slash with data", WithFile("Norvane/data/"), nullptr,
       "entry 3 \"Norvane/data/\": directories: "},
      {"a lead byte before a slash", WithFile("Norvane/a\x81/b.txt"), nullptr,
       "entry 3 \"Norvane/a\\x81/b.txt\": names: the lead byte 0x81 at offset 9 has no trail "
       "byte"},
      {"a lead byte at the end", WithFile("Norvane/a\xB5"), nullptr,
       "entry 3 \"Norvane/a\\xB5\": names: the lead byte 0xB5 at offset 9 has no trail byte"},
      {"a lead byte before 0x7F", WithFile("Norvane/\xB5\x7F.txt"), nullptr,
       "entry 3 \"Norvane/\\xB5\\x7F.txt\": names: the lead byte 0xB5 at offset 8"},
      {"a UTF-8 name marked UTF-8",
       [](TestArchive& model) {
         // 文档.txt in UTF-8
         model.entries.push_back(
             {"Norvane/\xE6\x96\x87\xE6\xA1\xA3.txt", "doc", 0, 0x0800, 0x20, "", ""});
       },
       nullptr,
       // The message shows the name as the installer would read it.
       "entry 3 \"Norvane/\xe9\x8f\x82\xe5\x9b\xa8\xe3\x80\x82.txt\": names: the name is marked "
       "UTF-8 "
       "(general-purpose bit 11) and is UTF-8 beyond ASCII"},
      {"a CRC-32 that differs from the data", nullptr,
       [](ArchiveData& archive) {
         // Both headers receive the same wrong CRC-32. If only one were changed, the entry would
         // fail the comparison of local and central header before its data was checked.
         PatchCentral(archive, 1, [](CentralFileHeader& h) { h.crc32 ^= 1; });
         PatchLocal(archive, 1, [](LocalFileHeader& h) { h.crc32 ^= 1; });
       },
       "entry 2 \"Norvane/Norvane.exe\": data: the unpacked data has the CRC-32 "},
      {"a stored entry whose sizes differ", nullptr,
       [](ArchiveData& archive) {
         // The sizes agree between the headers but not with each other: 10 bytes are stored and 9
         // are listed, which is impossible without compression.
         PatchCentral(archive, 1, [](CentralFileHeader& h) { h.uncompressedSize -= 1; });
         PatchLocal(archive, 1, [](LocalFileHeader& h) { h.uncompressedSize -= 1; });
       },
       "entry 2 \"Norvane/Norvane.exe\": data: a stored entry of 10 bytes lists an unpacked size "
       "of 9"},
      {"a deflated entry listed too long", [](TestArchive& model) { model.entries[1].method = 8; },
       [](ArchiveData& archive) {
         // The stream yields all 10 bytes and ends properly, so the shortfall against the listed
         // 11 shows only once it has been unpacked.
         PatchCentral(archive, 1, [](CentralFileHeader& h) { h.uncompressedSize += 1; });
         PatchLocal(archive, 1, [](LocalFileHeader& h) { h.uncompressedSize += 1; });
       },
       "entry 2 \"Norvane/Norvane.exe\": data: the deflate stream unpacks to 10 bytes, not the "
       "listed 11"},
      {"a deflated entry listed too short", [](TestArchive& model) { model.entries[1].method = 8; },
       [](ArchiveData& archive) {
         // The opposite direction: the listed 9 bytes are used up while the stream still has
         // output, and this must be reported as an excess and not as a damaged stream.
         PatchCentral(archive, 1, [](CentralFileHeader& h) { h.uncompressedSize -= 1; });
         PatchLocal(archive, 1, [](LocalFileHeader& h) { h.uncompressedSize -= 1; });
       },
       "entry 2 \"Norvane/Norvane.exe\": data: the deflate stream unpacks to more than the "
       "listed 9 bytes"},
      {"a deflate stream cut short", [](TestArchive& model) { model.entries[1].method = 8; },
       [](ArchiveData& archive) {
         // Both compressed sizes shrink by 2, which hides the end of the stream from the reader
         // although its bytes are still in the archive.
         PatchCentral(archive, 1, [](CentralFileHeader& h) { h.compressedSize -= 2; });
         PatchLocal(archive, 1, [](LocalFileHeader& h) { h.compressedSize -= 2; });
       },
       "entry 2 \"Norvane/Norvane.exe\": data: the deflate stream does not end"},
      {"a damaged deflate stream",
       [](TestArchive& model) {
         model.entries[1].method = 8;
         model.entries[1].data = std::string(40, 'x');
       },
       [](ArchiveData& archive) {
         ArchiveCatalog catalog;
         // The catalog supplies the offset of the entry's data, behind the local header and name,
         // so the next line hits the first byte of the deflate stream and leaves the headers
         // intact. The catalog has to be read before the damage is done.
         ReadArchiveCatalog(archive, catalog);
         archive[catalog.entries[1].dataOffset] = 0xFF;  // block type 3, which does not exist
       },
       "entry 2 \"Norvane/Norvane.exe\": data: the deflate stream is damaged"},
      {"one file twice", [](TestArchive& model) { model.entries.push_back(model.entries[1]); },
       nullptr,
       "entry 3 \"Norvane/Norvane.exe\": tree: the path is also that of entry 2 "
       "\"Norvane/Norvane.exe\""},
      {"one file twice in other case", WithFile("Norvane/NORVANE.exe"), nullptr,
       "entry 3 \"Norvane/NORVANE.exe\": tree: the path is also that of entry 2"},
      {"a file and a directory of one path",
       [](TestArchive& model) {
         // The trailing slash makes this entry a directory, and the path without it equals that of
         // the program file. Only two directories may share a path.
         model.entries.push_back({"Norvane/Norvane.exe/", "", 0, 0, 0x10, "", ""});
       },
       nullptr, "entry 3 \"Norvane/Norvane.exe/\": tree: the path is also that of entry 2"},
      {"a file below a file", WithFile("Norvane/Norvane.exe/x.dll"), nullptr,
       "entry 3 \"Norvane/Norvane.exe/x.dll\": tree: its folder is the file of entry 2"},
      {"a file where a folder was needed",
       [](TestArchive& model) {
         // The order matters: the file below "Norvane/bin" comes first and makes that path a
         // folder, so the conflict is found at entry 4. The row above covers the reverse order,
         // with the file first.
         AddFile(model, "Norvane/bin/x.dll");
         AddFile(model, "Norvane/bin");
       },
       nullptr,
       "entry 4 \"Norvane/bin\": tree: a file where entry 3 \"Norvane/bin/x.dll\" needs a folder"},
      {"the main program in other case",
       [](TestArchive& model) { model.entries[1].name = "Norvane/norvane.exe"; }, nullptr,
       "archive: top folder: no file entry \"Norvane/Norvane.exe\""},
      {"a broken local signature", nullptr,
       [](ArchiveData& archive) {
         PatchLocal(archive, 1, [](LocalFileHeader& h) { h.signature = 0x08074B50; });
       },
       "entry 2 \"Norvane/Norvane.exe\": local header: "},
      {"a local name that differs", nullptr,
       [](ArchiveData& archive) {
         ArchiveCatalog catalog;
         ReadArchiveCatalog(archive, catalog);
         // The fixed part of a local header is 30 bytes and the name follows directly, so this
         // overwrites the N of "Norvane". The central name is untouched and still labels the entry
         // in the message.
         archive[catalog.entries[1].central.localHeaderOffset + 30] = 'X';
       },
       "entry 2 \"Norvane/Norvane.exe\": local header: the local name \"Xorvane/Norvane.exe\""},
      {"a local method that differs", nullptr,
       [](ArchiveData& archive) {
         PatchLocal(archive, 1, [](LocalFileHeader& h) { h.method = 8; });
       },
       "entry 2 \"Norvane/Norvane.exe\": local header: "},
      {"a local size that differs", nullptr,
       [](ArchiveData& archive) {
         PatchLocal(archive, 1, [](LocalFileHeader& h) { h.compressedSize += 1; });
       },
       "entry 2 \"Norvane/Norvane.exe\": local header: "},
      {"data that runs into the central directory", nullptr,
       [](ArchiveData& archive) {
         // Only the central size grows, so it also differs from the local one, but the message
         // must be about the range. The central directory takes at least 2 * 46 + 8 + 19 = 119
         // bytes, so data 100 bytes too long still ends inside the file; a check against the
         // file's end alone would miss it.
         PatchCentral(archive, 1, [](CentralFileHeader& h) { h.compressedSize += 100; });
       },
       "entry 2 \"Norvane/Norvane.exe\": local header: the entry's data runs"},
      {"a local header offset past the central directory", nullptr,
       [](ArchiveData& archive) {
         // 0x7FFFFFFF is the largest signed 32-bit value; adding even the 30-byte header size to
         // it overflows that type.
         PatchCentral(archive, 1, [](CentralFileHeader& h) { h.localHeaderOffset = 0x7FFFFFFF; });
       },
       "entry 2 \"Norvane/Norvane.exe\": local header: "},
      {"a first central entry whose local header is not first", nullptr,
       [](ArchiveData& archive) {
         // 38 is the 30-byte header plus the 8 bytes of "Norvane/", where the second local header
         // starts. The offset points at a real header, just not the one at the start of the
         // archive.
         PatchCentral(archive, 0, [](CentralFileHeader& h) { h.localHeaderOffset = 38; });
       },
       "entry 1 \"Norvane/\": start: "},
      {"a Chinese name with a device component", WithFile("Norvane/\xCE\xC4\xB5\xB5/CON"), nullptr,
       "entry 3 \"Norvane/文档/CON\": Windows file name: the component \"CON\" is a reserved"},
  };
  for (const ArchiveCase& archiveCase : cases) {
    const std::string fault = Fault(archiveCase);
    // rfind with position 0 can match only at the start, so this is a prefix test. An empty
    // expected string would match any result, even an accepted archive, so a row in this table
    // needs a real prefix.
    EXPECT_EQ(fault.rfind(archiveCase.expected, 0), 0u)
        << archiveCase.what << "\n  got: " << fault
        << "\n  expected it to start with: " << archiveCase.expected;
  }
}

// Checks the name rules per component, folders included. Spaces before the first dot do not hide a
// device name, so "CON .txt" is reserved, while "Aux " is reported for its trailing space. Names
// ending in a slash also carry AddFile's data, so the Windows name rule must be reported ahead of
// the directories rule.
TEST(ArchiveCheck, RefusesNamesWindowsCannotCreate) {
  const struct {
    const char* name;
    // Searched for anywhere in the message, since the wording before it varies with the entry's
    // name.
    const char* fault;
  } cases[] = {
      {"Norvane/CON", "\"CON\" is a reserved device name"},
      {"Norvane/con.txt", "\"con.txt\" is a reserved device name"},
      {"Norvane/Aux.tar.gz", "\"Aux.tar.gz\" is a reserved device name"},
      {"Norvane/PRN.log", "\"PRN.log\" is a reserved device name"},
      {"Norvane/nul", "\"nul\" is a reserved device name"},
      {"Norvane/COM1/", "\"COM1\" is a reserved device name"},
      {"Norvane/com9.dll", "\"com9.dll\" is a reserved device name"},
      {"Norvane/LPT1/x", "\"LPT1\" is a reserved device name"},
      {"Norvane/lpt9", "\"lpt9\" is a reserved device name"},
      {"Norvane/CON .txt", "\"CON .txt\" is a reserved device name"},
      {"Norvane/COM1 .log", "\"COM1 .log\" is a reserved device name"},
      {"Norvane/nul  .a.b", "\"nul  .a.b\" is a reserved device name"},
      {"Norvane/Aux /x", "\"Aux \" ends in a space"},
      {"Norvane/a./b", "\"a.\" ends in a dot"},
      {"Norvane/./b", "\".\" ends in a dot"},
      {"Norvane/readme.", "\"readme.\" ends in a dot"},
      {"Norvane/x ", "\"x \" ends in a space"},
      {"Norvane/dir /x", "\"dir \" ends in a space"},
      {"Norvane/a\x01"
       "b",
       "holds the control character 0x01"},
      {"Norvane/tab\there", "holds the control character 0x09"},
      {"Norvane/x\x1F", "holds the control character 0x1F"},
      {"Norvane/a<b", "holds the character '<'"},
      {"Norvane/a>b", "holds the character '>'"},
      {"Norvane/a:b", "holds the character ':'"},
      {"Norvane/a\"b", "holds the character '\"'"},
      {"Norvane/a|b", "holds the character '|'"},
      {"Norvane/a?b", "holds the character '?'"},
      {"Norvane/a*b/", "holds the character '*'"},
  };
  for (const auto& nameCase : cases) {
    TestArchive model = MinimalProduct();
    AddFile(model, nameCase.name);
    const std::string fault = FindArchiveFault(BuildArchive(model));
    // The three checks together pin the entry, the rule and the detail, without spelling out how
    // the message quotes control characters in the entry's name.
    EXPECT_EQ(fault.rfind("entry 3 ", 0), 0u) << nameCase.name << ": " << fault;
    EXPECT_NE(fault.find(": Windows file name: the component "), std::string::npos)
        << nameCase.name << ": " << fault;
    EXPECT_NE(fault.find(nameCase.fault), std::string::npos) << nameCase.name << ": " << fault;
  }
}

// Relies on no file of this name in the working directory. The failure comes back as a message
// like any other fault.
TEST(ArchiveCheck, ReportsAFileThatCannotBeRead) {
  EXPECT_EQ(FindArchiveFileFault("no-such-archive.zip"), "archive: cannot be read");
}

// The size is checked before the file is read: a sparse file one byte over
// the limit costs no disk and no memory.
TEST(ArchiveCheck, RefusesAnArchiveLargerThanA32BitProcessCanLoad) {
  const std::string path = "check-size-test.zip";
  // Creates the file with one byte, because resize_file needs an existing file. The temporary
  // stream is closed at the end of this statement, before the size is changed.
  std::ofstream(path, std::ios::binary).put('P');
  // 1.75 GiB is 1.75 * 1073741824 = 1879048192 bytes, so one more is the smallest size that must
  // be refused.
  std::filesystem::resize_file(path, kLargestProductArchive + 1);
  EXPECT_EQ(FindArchiveFileFault(path),
            "archive: size: 1879048193 bytes, more than the 1879048192 bytes (1.75 GiB) that a "
            "32-bit Windows process can load inside the installer's image");
  // EXPECT_EQ does not leave the test when it fails, so the large file is removed in that case
  // too.
  std::remove(path.c_str());
}

// Shows that the path from disk accepts the same minimal archive as the in-memory check, so that
// reading the file neither loses nor alters bytes.
TEST(ArchiveCheck, ChecksTheFileItIsGiven) {
  const ArchiveData archive = BuildArchive(MinimalProduct());
  const std::string path = "check-file-test.zip";
  {
    // The inner block closes the stream, and so flushes it, before the file is read back. Binary
    // mode keeps Windows from expanding newline bytes in the archive.
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(archive.data()),
               static_cast<std::streamsize>(archive.size()));
  }
  EXPECT_EQ(FindArchiveFileFault(path), "");
  std::remove(path.c_str());
}

}  // namespace
