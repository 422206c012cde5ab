#include "installation/RecordFile.h"

#include <windows.h>

#include <charconv>
#include <string>

#include "text/TextConversion.h"
#include "win/UniqueHandle.h"

namespace {

constexpr std::string_view kHeader = "NorvaneRecord 2";
constexpr std::string_view kFirstHeader = "NorvaneRecord 1";
constexpr std::string_view kFolderTag = "D ";
constexpr std::string_view kFileTag = "F ";
constexpr std::string_view kLeftoverTag = "X ";
constexpr std::string_view kLineEnd = "\r\n";

// A record larger than this is no record of this installer's: 20,000 files
// of 260-byte paths take about 5.5 MB.
constexpr LONGLONG kLargestRecord = 64LL * 1024 * 1024;

bool StartsWith(std::string_view line, std::string_view tag) {
  return line.substr(0, tag.size()) == tag;
}

bool ParseLine(std::string_view line, bool leftoversAllowed, InstallationRecord& record) {
  if (StartsWith(line, kFolderTag) || (leftoversAllowed && StartsWith(line, kLeftoverTag))) {
    const std::string_view path = line.substr(kFolderTag.size());
    if (path.empty())
      return false;
    (line[0] == kFolderTag[0] ? record.folders : record.leftovers).emplace_back(path);
    return true;
  }
  if (!StartsWith(line, kFileTag))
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
  return true;
}

bool HoldsLineBreakOrZero(std::string_view line) {
  return line.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
}

// The next whole line of text, taken off its front; none when no line end
// is left.
std::optional<std::string_view> TakeLine(std::string_view& text) {
  const std::size_t end = text.find(kLineEnd);
  if (end == std::string_view::npos)
    return std::nullopt;
  const std::string_view line = text.substr(0, end);
  text.remove_prefix(end + kLineEnd.size());
  return line;
}

std::optional<std::string> ReadWholeFile(const AnsiText& path) {
  std::wstring widePath;
  if (!GbkToWideExact(path, widePath) || widePath.empty())
    return std::nullopt;
  const UniqueHandle file(CreateFileW(widePath.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  LARGE_INTEGER size{};
  if (!file || !GetFileSizeEx(file.Get(), &size) || size.QuadPart > kLargestRecord)
    return std::nullopt;
  std::string text(static_cast<std::size_t>(size.QuadPart), '\0');
  DWORD read = 0;
  if (!text.empty() &&
      (!ReadFile(file.Get(), text.data(), static_cast<DWORD>(text.size()), &read, nullptr) ||
       read != text.size()))
    return std::nullopt;
  return text;
}

bool WriteWholeFile(const std::wstring& path, const AnsiText& bytes) {
  const UniqueHandle file(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                      FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file)
    return false;
  DWORD written = 0;
  return WriteFile(file.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
         written == bytes.size() && FlushFileBuffers(file.Get());
}

}  // namespace

AnsiText FormatRecord(const InstallationRecord& record) {
  AnsiText text(kHeader);
  text += kLineEnd;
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
  }
  for (const AnsiText& leftover : record.leftovers) {
    text += kLeftoverTag;
    text += leftover;
    text += kLineEnd;
  }
  return text;
}

std::optional<InstallationRecord> ParseRecord(std::string_view text) {
  const std::optional<std::string_view> header = TakeLine(text);
  if (!header || (*header != kHeader && *header != kFirstHeader))
    return std::nullopt;
  const bool leftoversAllowed = *header == kHeader;
  InstallationRecord record;
  while (!text.empty()) {
    const std::optional<std::string_view> line = TakeLine(text);
    if (!line)
      return std::nullopt;  // the last line lacks its end: a cut file
    if (HoldsLineBreakOrZero(*line) || !ParseLine(*line, leftoversAllowed, record))
      return std::nullopt;
  }
  return record;
}

std::optional<InstallationRecord> ReadRecordFile(const AnsiText& path) {
  const std::optional<std::string> text = ReadWholeFile(path);
  if (!text)
    return std::nullopt;
  return ParseRecord(*text);
}

InstallationRecord SalvageRecordFile(const AnsiText& path) {
  InstallationRecord record;
  const std::optional<std::string> whole = ReadWholeFile(path);
  if (!whole)
    return record;
  std::string_view text = *whole;
  while (const std::optional<std::string_view> line = TakeLine(text)) {
    if (!HoldsLineBreakOrZero(*line))
      ParseLine(*line, true, record);
  }
  return record;
}

bool WriteRecordFile(const AnsiText& path, const InstallationRecord& record) {
  std::wstring target;
  if (!GbkToWideExact(path, target) || target.empty())
    return false;
  const std::wstring fresh = target + L".new";
  if (!WriteWholeFile(fresh, FormatRecord(record)) ||
      !MoveFileExW(fresh.c_str(), target.c_str(),
                   MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    DeleteFileW(fresh.c_str());
    return false;
  }
  return true;
}
