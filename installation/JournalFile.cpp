#include "installation/JournalFile.h"

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "text/MovedAsideName.h"
#include "text/PathCompare.h"
#include "text/TextConversion.h"
#include "win/CompleteWrite.h"
#include "win/FileCalls.h"
#include "win/SmallFileReplacement.h"
#include "win/WidePath.h"
#include "win/WholeFileRead.h"

namespace {

constexpr std::string_view kHeader = "NorvaneJournal 3";
constexpr std::string_view kSecondFormHeader = "NorvaneJournal 2";
constexpr std::string_view kFirstFormHeader = "NorvaneJournal 1";
constexpr char kTagTag = 'T';
constexpr std::string_view kLineEnd = "\r\n";
constexpr char kProductTag = 'P';
constexpr char kFolderTag = 'D';
constexpr char kFileTag = 'F';
constexpr char kMovedAsideTag = 'M';
constexpr char kFolderMovedAsideTag = 'R';
constexpr char kNotMadeTag = 'N';
constexpr char kLeftoverTag = 'X';
constexpr char kCommittedTag = 'C';

// A journal larger than this is none of this installer's.
constexpr LONGLONG kLargestJournal = 128LL * 1024 * 1024;

// Takes the next line off the front of text, without its CR LF. When no CR LF is left it gives
// none and leaves text alone, which is how a cut last line is dropped.
std::optional<std::string_view> TakeLine(std::string_view& text) {
  const std::size_t end = text.find(kLineEnd);
  if (end == std::string_view::npos)
    return std::nullopt;
  const std::string_view line = text.substr(0, end);
  text.remove_prefix(end + kLineEnd.size());
  return line;
}

// The path of a "T <path>" line; empty when the line is not of that form.
std::string_view PathOf(std::string_view line) {
  // Tag, space and at least one character of path: "D x" gives "x", while "D " gives nothing.
  if (line.size() < 3 || line[1] != ' ')
    return {};
  return line.substr(2);
}

// The N line of path takes back the latest change of path, whatever kind.
void TakeBack(Journal& journal, const AnsiText& path) {
  const std::wstring key = PathKey(path);
  const auto same = [&](const AnsiText& other) { return PathKey(other) == key; };
  const auto sameMoved = [&](const JournalMovedAside& other) { return same(other.path); };
  // The lists keep their order, so the latest of each kind is its last
  // match; a path has at most one change pending at a time.
  auto folder = std::find_if(journal.folders.rbegin(), journal.folders.rend(), same);
  if (folder != journal.folders.rend()) {
    journal.folders.erase(std::next(folder).base());
    return;
  }
  auto file = std::find_if(journal.files.rbegin(), journal.files.rend(), same);
  if (file != journal.files.rend()) {
    journal.files.erase(std::next(file).base());
    return;
  }
  auto moved = std::find_if(journal.movedAside.rbegin(), journal.movedAside.rend(), sameMoved);
  if (moved != journal.movedAside.rend()) {
    journal.movedAside.erase(std::next(moved).base());
    journal.movesNotMade.push_back(path);
    return;
  }
  auto& folders = journal.foldersMovedAside;
  auto folderMoved = std::find_if(folders.rbegin(), folders.rend(), sameMoved);
  if (folderMoved != folders.rend()) {
    folders.erase(std::next(folderMoved).base());
    journal.movesNotMade.push_back(path);
  }
}

constexpr std::string_view kDigits = "0123456789abcdef";

// tag as eight lower-case hexadecimal digits.
std::string TagText(std::uint32_t tag) {
  std::string text;
  for (int shift = 28; shift >= 0; shift -= 4)
    text += kDigits[(tag >> shift) & 0xF];
  return text;
}

// The tag of a T line's rest: eight lower-case hexadecimal digits.
std::optional<std::uint32_t> TagOf(std::string_view digits) {
  if (digits.size() != 8)
    return std::nullopt;
  std::uint32_t tag = 0;
  for (const char digit : digits) {
    const std::size_t value = kDigits.find(digit);
    if (value == std::string_view::npos)
      return std::nullopt;
    tag = (tag << 4) | static_cast<std::uint32_t>(value);
  }
  return tag;
}

// The "<suffix> <path>" of an M or R line as the path and its moved-aside
// name; none when the line is not of that form.
std::optional<JournalMovedAside> MovedAsideOf(std::string_view rest) {
  // Split at the first space: the suffix can hold none, the path may. ".old C:\My Files\a.txt"
  // gives the path C:\My Files\a.txt and the aside name C:\My Files\a.txt.old.
  const std::size_t space = rest.find(' ');
  if (space == std::string_view::npos || space == 0 || space + 1 == rest.size())
    return std::nullopt;
  const AnsiText path(rest.substr(space + 1));
  return JournalMovedAside{path, path + AnsiText(rest.substr(0, space))};
}

void ParseChange(std::string_view line, Journal& journal) {
  // The C line has no path, so it is tested before PathOf, which would reject it as too short.
  if (line == std::string_view(&kCommittedTag, 1)) {
    journal.committed = true;
    return;
  }
  const std::string_view rest = PathOf(line);
  if (rest.empty())
    return;
  switch (line[0]) {
    case kFolderTag:
      journal.folders.emplace_back(rest);
      return;
    case kFileTag:
      journal.files.emplace_back(rest);
      return;
    case kLeftoverTag:
      journal.leftovers.emplace_back(rest);
      return;
    case kNotMadeTag:
      TakeBack(journal, AnsiText(rest));
      return;
    case kMovedAsideTag:
      if (std::optional<JournalMovedAside> moved = MovedAsideOf(rest))
        journal.movedAside.push_back(std::move(*moved));
      return;
    case kFolderMovedAsideTag:
      if (std::optional<JournalMovedAside> moved = MovedAsideOf(rest))
        journal.foldersMovedAside.push_back(std::move(*moved));
      return;
    default:
      return;
  }
}

// An empty part is left out together with its space, so the C line is the bare tag.
void AppendLine(AnsiText& text, char tag, std::string_view first, std::string_view second = {}) {
  text += tag;
  if (!first.empty()) {
    text += ' ';
    text += first;
  }
  if (!second.empty()) {
    text += ' ';
    text += second;
  }
  text += kLineEnd;
}

}  // namespace

std::wstring JournalFolderIn(const std::wstring& localAppData) {
  return WithFinalBackslash(localAppData) + L"NorvaneSetup";
}

InstallationRecord RecordOfJournal(const Journal& journal) {
  InstallationRecord record;
  record.folders = journal.folders;
  // A journal holds no sizes, hence 0. The record's place is left unset as well.
  for (const AnsiText& file : journal.files)
    record.files.push_back({file, 0});
  // A moved-aside file counts twice: its path as the run's replacement, its aside name as a
  // leftover.
  for (const JournalMovedAside& moved : journal.movedAside) {
    record.files.push_back({moved.path, 0});
    record.leftovers.push_back(moved.aside);
  }
  // Only the aside name is taken here; the new folder of the same name has its own D line.
  for (const JournalMovedAside& moved : journal.foldersMovedAside)
    record.leftovers.push_back(moved.aside);
  record.leftovers.insert(record.leftovers.end(), journal.leftovers.begin(),
                          journal.leftovers.end());
  return record;
}

AnsiText FormatJournal(const Journal& journal) {
  AnsiText text(kHeader);
  text += kLineEnd;
  AppendLine(text, kProductTag, journal.productFolder);
  AppendLine(text, kTagTag, TagText(journal.asideTag));
  for (const AnsiText& folder : journal.folders)
    AppendLine(text, kFolderTag, folder);
  for (const AnsiText& file : journal.files)
    AppendLine(text, kFileTag, file);
  const auto appendMoved = [&](char tag, const JournalMovedAside& moved) {
    AppendLine(
        text, tag,
        std::string_view(moved.aside).substr(std::min(moved.path.size(), moved.aside.size())),
        moved.path);
  };
  for (const JournalMovedAside& moved : journal.movedAside)
    appendMoved(kMovedAsideTag, moved);
  for (const JournalMovedAside& moved : journal.foldersMovedAside)
    appendMoved(kFolderMovedAsideTag, moved);
  for (const AnsiText& leftover : journal.leftovers)
    AppendLine(text, kLeftoverTag, leftover);
  if (journal.committed)
    AppendLine(text, kCommittedTag, {});
  return text;
}

std::optional<Journal> ParseJournal(std::string_view text) {
  const std::optional<std::string_view> header = TakeLine(text);
  const std::optional<std::string_view> product = TakeLine(text);
  if (!header ||
      (*header != kHeader && *header != kSecondFormHeader && *header != kFirstFormHeader) ||
      !product || product->empty() || (*product)[0] != kProductTag || PathOf(*product).empty())
    return std::nullopt;
  Journal journal;
  journal.productFolder = AnsiText(PathOf(*product));
  if (*header == kHeader) {
    const std::optional<std::string_view> tagLine = TakeLine(text);
    const std::optional<std::uint32_t> tag =
        tagLine && !tagLine->empty() && (*tagLine)[0] == kTagTag ? TagOf(PathOf(*tagLine))
                                                                 : std::nullopt;
    if (!tag)
      return std::nullopt;
    journal.asideTag = *tag;
  }
  while (const std::optional<std::string_view> line = TakeLine(text)) {
    if (!line->empty() &&
        line->find_first_of(std::string_view("\r\n\0", 3)) == std::string_view::npos)
      ParseChange(*line, journal);
  }
  return journal;
}

std::optional<Journal> ReadJournalFile(const std::wstring& path) {
  if (path.empty())
    return std::nullopt;
  // A running installation holds its journal open for writing.
  const std::optional<std::string> text =
      ReadWholeFile(path, FILE_SHARE_READ | FILE_SHARE_WRITE, kLargestJournal);
  if (!text)
    return std::nullopt;
  return ParseJournal(*text);
}

std::wstring SetJournalAside(const std::wstring& path, std::uint32_t tag) {
  // As many names as a move tries: each is taken only by a journal set
  // aside with this run's tag or one just after it.
  for (std::uint32_t attempt = 0; attempt < kMovedAsideNamesTried; ++attempt) {
    std::wstring aside = path + L".damaged-";
    for (int shift = 28; shift >= 0; shift -= 4)
      aside += static_cast<wchar_t>(kDigits[((tag + attempt) >> shift) & 0xF]);
    if (RenameFile(path, aside))
      return aside;
    const DWORD error = GetLastError();
    if (error != ERROR_ALREADY_EXISTS && error != ERROR_FILE_EXISTS)
      return {};
  }
  return {};
}

bool JournalWriter::Start(const std::wstring& path, const Journal& journal) {
  widePath = path;
  if (widePath.size() < 4)
    return false;
  const std::wstring folder = FolderPartOf(widePath);
  if (!CreateDirectoryW(folder.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS)
    return false;
  UniqueHandle created =
      ReplaceFileKeptOpen(widePath, FormatJournal(journal), FILE_SHARE_READ | FILE_SHARE_DELETE);
  if (!created)
    return false;
  file = std::move(created);
  return true;
}

bool JournalWriter::Append(char tag, std::string_view first, std::string_view second) {
  if (!file)
    return false;
  line.clear();
  AppendLine(line, tag, first, second);
  return WriteWholeBuffer(file.Get(), line.data(), static_cast<DWORD>(line.size()));
}

bool JournalWriter::FolderToCreate(const AnsiText& path) {
  return Append(kFolderTag, path);
}

bool JournalWriter::FileToCreate(const AnsiText& path) {
  return Append(kFileTag, path);
}

bool JournalWriter::FileToMoveAside(const AnsiText& path, const AnsiText& suffix) {
  // The suffix goes before the path, the order in which MovedAsideOf splits them.
  return Append(kMovedAsideTag, suffix, path);
}

bool JournalWriter::FolderToMoveAside(const AnsiText& path, const AnsiText& suffix) {
  return Append(kFolderMovedAsideTag, suffix, path);
}

bool JournalWriter::NotMade(const AnsiText& path) {
  return Append(kNotMadeTag, path);
}

bool JournalWriter::Committed() {
  return Append(kCommittedTag, {}) && Flush();
}

bool JournalWriter::Flush() {
  return file && FlushFileBuffers(file.Get());
}

bool JournalWriter::Remove() {
  if (!file)
    return widePath.empty() || !PathExists(widePath);
  file.Reset();
  const bool gone = DeleteFileW(widePath.c_str()) != FALSE;
  // The journals' folder goes when it holds no other journal.
  RemoveDirectoryW(FolderPartOf(widePath).c_str());
  return gone;
}
