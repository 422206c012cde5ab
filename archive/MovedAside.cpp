#include "archive/MovedAside.h"

#include <windows.h>

#include "archive/ExtractionJournal.h"
#include "archive/WideFileCalls.h"
#include "text/MovedAsideName.h"
#include "text/TextConversion.h"

namespace {

// How many names are tried before the move fails: each is taken only by a
// file that bears this run's random tag or one just after it.
constexpr std::uint32_t kNamesTried = 16;

// A tag no other run is likely to draw: the time in counter ticks, the
// process and the tick count mixed; never 0.
std::uint32_t DrawTag() {
  LARGE_INTEGER counter{};
  QueryPerformanceCounter(&counter);
  std::uint32_t tag = static_cast<std::uint32_t>(counter.QuadPart) ^
                      static_cast<std::uint32_t>(counter.QuadPart >> 32) ^
                      (GetCurrentProcessId() * 2654435761U) ^ (GetTickCount() << 16);
  return tag != 0 ? tag : 1;
}

// The journal line that comes before each rename.
using JournalLine = bool (ExtractionJournal::*)(const AnsiText& path, const AnsiText& suffix);

FolderMove MoveAside(const std::wstring& widePath, const AnsiText& gbkPath,
                     ExtractionRecord& record, JournalLine line, AnsiText& aside) {
  if (record.asideTag == 0)
    record.asideTag = DrawTag();
  const std::wstring from = LongPathForm(widePath);
  for (std::uint32_t attempt = 0; attempt < kNamesTried; ++attempt) {
    const AnsiText suffix = MovedAsideSuffix(record.asideTag + attempt);
    std::wstring wideSuffix;
    if (!GbkToWideExact(suffix, wideSuffix))
      return FolderMove::kNotMoved;
    if (record.journal != nullptr && !((*record.journal).*line)(gbkPath, suffix))
      return FolderMove::kJournalFailed;
    if (RenameFile(from, LongPathForm(widePath + wideSuffix))) {
      aside = gbkPath + suffix;
      return FolderMove::kMoved;
    }
    const DWORD error = GetLastError();
    if (error != ERROR_ALREADY_EXISTS && error != ERROR_FILE_EXISTS) {
      SetLastError(error);
      return FolderMove::kNotMoved;
    }
    if (record.journal != nullptr && !record.journal->NotMade(gbkPath))
      return FolderMove::kJournalFailed;
  }
  SetLastError(ERROR_ALREADY_EXISTS);
  return FolderMove::kNotMoved;
}

}  // namespace

bool MoveFileAside(const std::wstring& widePath, const AnsiText& gbkPath, ExtractionRecord& record,
                   AnsiText& aside) {
  return MoveAside(widePath, gbkPath, record, &ExtractionJournal::FileToMoveAside, aside) ==
         FolderMove::kMoved;
}

FolderMove MoveFolderAside(const std::wstring& widePath, const AnsiText& gbkPath,
                           ExtractionRecord& record, AnsiText& aside) {
  return MoveAside(widePath, gbkPath, record, &ExtractionJournal::FolderToMoveAside, aside);
}
