#include "installation/RecordFile.h"

#include <windows.h>

#include <charconv>
#include <string>

#include "installation/ProductFiles.h"
#include "text/TextConversion.h"
#include "win/SmallFileReplacement.h"
#include "win/WholeFileRead.h"
#include "win/WidePath.h"

namespace {

constexpr std::string_view kFirstHeader = "NorvaneRecord 1";
constexpr std::string_view kSecondHeader = "NorvaneRecord 2";
constexpr std::string_view kHeader = "NorvaneRecord 3";
constexpr std::string_view kPlaceTag = "P ";
constexpr std::string_view kFolderTag = "D ";
constexpr std::string_view kFileTag = "F ";
constexpr std::string_view kLeftoverTag = "X ";
constexpr std::string_view kStampTag = "T ";
constexpr std::string_view kMachineScopeLine = "S machine";
constexpr std::string_view kLineEnd = "\r\n";

// A record larger than this is no record of this installer's: 20,000 files
// of 260-byte paths take about 5.5 MB.
constexpr LONGLONG kLargestRecord = 64LL * 1024 * 1024;

// Eight hexadecimal digits, upper case.
std::string Hex32(std::uint32_t value) {
  std::string digits(8, '0');
  // Fills from the right, four bits at a time: 0x1A2B becomes "00001A2B".
  for (int i = 7; i >= 0; --i, value >>= 4)
    digits[static_cast<std::size_t>(i)] = "0123456789ABCDEF"[value & 0xF];
  return digits;
}

bool ParseHex32(std::string_view digits, std::uint32_t& value) {
  if (digits.size() != 8)
    return false;
  // from_chars would also accept fewer digits and lower-case letters. Both are refused, which
  // leaves exactly one spelling per number, the one Hex32 writes.
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + 8, value, 16);
  return error == std::errc() && end == digits.data() + 8 &&
         digits.find_first_of("abcdef") == std::string_view::npos;
}

// "T <time> <crc>": sixteen and eight upper-case hexadecimal digits.
std::optional<FileStamp> ParseStamp(std::string_view line) {
  constexpr std::size_t kLength = 2 + 16 + 1 + 8;
  std::uint32_t high = 0;
  std::uint32_t low = 0;
  std::uint32_t crc = 0;
  if (line.size() != kLength || line.substr(0, kStampTag.size()) != kStampTag || line[18] != ' ' ||
      !ParseHex32(line.substr(2, 8), high) || !ParseHex32(line.substr(10, 8), low) ||
      !ParseHex32(line.substr(19, 8), crc))
    return std::nullopt;
  return FileStamp{(static_cast<std::uint64_t>(high) << 32) | low, crc};
}

// What the lines read so far allow next.
struct LineContext {
  bool stamps = false;     // the form holds T lines
  bool afterFile = false;  // the line before was an F line
};

bool ParseLine(std::string_view line, InstallationRecord& record, LineContext& context) {
  const bool afterFile = context.afterFile;
  context.afterFile = false;
  if (line.substr(0, kStampTag.size()) == kStampTag) {
    const std::optional<FileStamp> stamp = ParseStamp(line);
    if (!context.stamps || !afterFile || !stamp)
      return false;
    record.files.back().stamp = stamp;
    return true;
  }
  if (line == kMachineScopeLine) {
    record.scope = InstallationScope::kMachine;
    return true;
  }
  const bool folder = line.substr(0, kFolderTag.size()) == kFolderTag;
  if (folder || line.substr(0, kLeftoverTag.size()) == kLeftoverTag) {
    const std::string_view path = line.substr(kFolderTag.size());
    if (path.empty())
      return false;
    (folder ? record.folders : record.leftovers).emplace_back(path);
    return true;
  }
  if (line.substr(0, kFileTag.size()) != kFileTag)
    return false;
  const std::string_view rest = line.substr(kFileTag.size());
  const std::size_t space = rest.find(' ');
  if (space == std::string_view::npos || space == 0 || space + 1 == rest.size())
    return false;
  std::uint64_t size = 0;
  const auto [end, error] = std::from_chars(rest.data(), rest.data() + space, size);
  if (error != std::errc() || end != rest.data() + space)
    return false;
  record.files.push_back({AnsiText(rest.substr(space + 1)), size});
  context.afterFile = true;
  return true;
}

// "P <serial> <index high> <index low> <folder>".
std::optional<RecordedPlace> ParsePlace(std::string_view line) {
  if (line.substr(0, kPlaceTag.size()) != kPlaceTag)
    return std::nullopt;
  std::string_view rest = line.substr(kPlaceTag.size());
  constexpr std::size_t kFields = 3 * 9;  // three numbers, each with its space
  FileIdentity identity{};
  // The digits stand at offsets 0, 9 and 18, their spaces at 8, 17 and 26, and the folder starts
  // at 27. The length test comes first: it keeps these indexes in range and refuses an empty
  // folder.
  if (rest.size() <= kFields || rest[8] != ' ' || rest[17] != ' ' || rest[26] != ' ' ||
      !ParseHex32(rest.substr(0, 8), identity.volumeSerial) ||
      !ParseHex32(rest.substr(9, 8), identity.indexHigh) ||
      !ParseHex32(rest.substr(18, 8), identity.indexLow))
    return std::nullopt;
  return RecordedPlace{AnsiText(rest.substr(kFields)), identity};
}

// The product folder of a record that does not name it: the folder of its
// shortest "...\\Norvane.exe", the archive's Norvane/Norvane.exe. Judged on
// the UTF-16 form, where a backslash is one (in GBK, 0x5C may be the second
// byte of a character); the name is ASCII, so its GBK bytes are as long.
std::optional<RecordedPlace> ImpliedPlace(const InstallationRecord& record) {
  const std::wstring program = L"\\" + GbkToWideString(kProductProgramName);
  std::optional<AnsiText> folder;
  for (const RecordedFile& file : record.files) {
    const std::wstring wide = GbkToWideString(file.path);
    // The file name must have something in front of it, so the folder cut off below is never
    // empty.
    if (wide.size() <= program.size() ||
        CompareStringOrdinal(wide.c_str() + wide.size() - program.size(),
                             static_cast<int>(program.size()), program.c_str(),
                             static_cast<int>(program.size()), TRUE) != CSTR_EQUAL)
      continue;
    const AnsiText candidate = file.path.substr(0, file.path.size() - program.size());
    // With "D:\Apps\Norvane\bin\Norvane.exe" and "D:\Apps\Norvane\Norvane.exe" both listed, the
    // second wins and gives "D:\Apps\Norvane". Between equally short folders the first listed
    // stays.
    if (!folder || candidate.size() < folder->size())
      folder = candidate;
  }
  if (!folder)
    return std::nullopt;
  return RecordedPlace{*folder, std::nullopt};
}

// The path as it stands in recordFolder when it lay in (or was) the
// recorded product folder; as recorded otherwise.
AnsiText Rebased(const AnsiText& path, const AnsiText& recorded, const AnsiText& recordFolder) {
  if (path == recorded)
    return recordFolder;
  // The backslash test keeps a sibling out: "D:\Apps\Norvane2\a" begins with "D:\Apps\Norvane" but
  // does not lie in it. Read from "E:\New", "D:\Apps\Norvane\bin\a" becomes "E:\New\bin\a". The
  // comparison is by bytes, so letter case counts.
  if (path.size() > recorded.size() && path.compare(0, recorded.size(), recorded) == 0 &&
      path[recorded.size()] == '\\')
    return recordFolder + path.substr(recorded.size());
  return path;
}

// The whole record file; none when it cannot be read or is larger than any
// record.
std::optional<std::string> ReadRecordBytes(const std::wstring& widePath) {
  return ReadWholeFile(widePath, FILE_SHARE_READ, kLargestRecord);
}

}  // namespace

AnsiText FormatRecord(const InstallationRecord& record) {
  const bool placed = record.place && record.place->identity;
  AnsiText text(placed ? kHeader : kFirstHeader);
  text += kLineEnd;
  if (placed) {
    const FileIdentity& identity = *record.place->identity;
    text += kPlaceTag;
    text += Hex32(identity.volumeSerial) + ' ' + Hex32(identity.indexHigh) + ' ' +
            Hex32(identity.indexLow) + ' ';
    text += record.place->productFolder;
    text += kLineEnd;
  }
  if (record.scope == InstallationScope::kMachine) {
    text += kMachineScopeLine;
    text += kLineEnd;
  }
  for (const AnsiText& folder : record.folders) {
    text += kFolderTag;
    text += folder;
    text += kLineEnd;
  }
  for (const RecordedFile& file : record.files) {
    text += kFileTag;
    text += std::to_string(file.size);
    text += ' ';
    text += file.path;
    text += kLineEnd;
    if (placed && file.stamp) {
      text += kStampTag;
      text += Hex32(static_cast<std::uint32_t>(file.stamp->lastWriteTime >> 32)) +
              Hex32(static_cast<std::uint32_t>(file.stamp->lastWriteTime)) + ' ' +
              Hex32(file.stamp->crc32);
      text += kLineEnd;
    }
  }
  for (const AnsiText& leftover : record.leftovers) {
    text += kLeftoverTag;
    text += leftover;
    text += kLineEnd;
  }
  return text;
}

std::optional<InstallationRecord> ParseRecord(std::string_view text) {
  InstallationRecord record;
  std::size_t lineNumber = 0;
  bool placedForm = false;
  LineContext context;
  while (!text.empty()) {
    const std::size_t end = text.find(kLineEnd);
    if (end == std::string_view::npos)
      return std::nullopt;  // the last line lacks its end: a cut file
    const std::string_view line = text.substr(0, end);
    text.remove_prefix(end + kLineEnd.size());
    if (line.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos)
      return std::nullopt;
    ++lineNumber;
    if (lineNumber == 1) {
      if (line != kHeader && line != kSecondHeader && line != kFirstHeader)
        return std::nullopt;
      placedForm = line != kFirstHeader;
      context.stamps = line == kHeader;
    } else if (lineNumber == 2 && placedForm) {
      record.place = ParsePlace(line);
      if (!record.place)
        return std::nullopt;
    } else if (!ParseLine(line, record, context)) {
      return std::nullopt;
    }
  }
  if (lineNumber == 0 || (placedForm && !record.place))
    return std::nullopt;
  return record;
}

namespace {

// The record file at widePath, read as ReadRecordFile says.
std::optional<InstallationRecord> RecordFileAt(const std::wstring& widePath) {
  const std::optional<std::string> text = ReadRecordBytes(widePath);
  if (!text)
    return std::nullopt;
  std::optional<InstallationRecord> record = ParseRecord(*text);
  if (!record)
    return std::nullopt;
  if (!record->place)
    record->place = ImpliedPlace(*record);
  AnsiText recordFolder;
  if (!record->place || !WideToGbkExact(FolderPartOf(widePath), recordFolder) ||
      recordFolder.empty())
    return record;
  const AnsiText& recorded = record->place->productFolder;
  for (AnsiText& folder : record->folders)
    folder = Rebased(folder, recorded, recordFolder);
  for (RecordedFile& file : record->files)
    file.path = Rebased(file.path, recorded, recordFolder);
  for (AnsiText& leftover : record->leftovers)
    leftover = Rebased(leftover, recorded, recordFolder);
  return record;
}

}  // namespace

std::optional<InstallationRecord> ReadRecordFile(const AnsiText& path) {
  std::wstring widePath;
  if (!GbkToWideExact(path, widePath) || widePath.empty())
    return std::nullopt;
  return RecordFileAt(widePath);
}

InstallationRecord SalvageRecordFile(const AnsiText& path) {
  InstallationRecord record;
  std::wstring widePath;
  if (!GbkToWideExact(path, widePath) || widePath.empty())
    return record;
  const std::optional<std::string> whole = ReadRecordBytes(widePath);
  if (!whole)
    return record;
  std::string_view text = *whole;
  LineContext context{.stamps = true};
  for (std::size_t end = text.find(kLineEnd); end != std::string_view::npos;
       end = text.find(kLineEnd)) {
    const std::string_view line = text.substr(0, end);
    text.remove_prefix(end + kLineEnd.size());
    if (line.find_first_of(std::string_view("\r\n\0", 3)) == std::string_view::npos)
      ParseLine(line, record, context);
    else
      context.afterFile = false;
  }
  return record;
}

bool WriteRecordFile(const AnsiText& path, const InstallationRecord& record) {
  std::wstring target;
  if (!GbkToWideExact(path, target) || target.empty())
    return false;
  return ReplaceFileWhole(target, FormatRecord(record));
}

bool RewriteRecordLeftovers(const std::wstring& path, const std::vector<AnsiText>& leftovers) {
  if (path.empty())
    return false;
  std::optional<InstallationRecord> written = RecordFileAt(path);
  if (!written)
    return false;
  written->leftovers = leftovers;
  return ReplaceFileWhole(path, FormatRecord(*written));
}
