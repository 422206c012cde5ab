/*
 * Renames a file or folder to a name made of its own name plus a suffix, and announces each try in
 * the extraction journal, if there is one, before making it. Both public functions run the same
 * loop; they differ in the journal line they pass and in how much of the outcome they return. The
 * tag behind the suffixes is drawn once and kept in the record, so later moves under that record
 * start from the same tag.
 */
#include "archive/MovedAside.h"

#include <windows.h>

#include "archive/ExtractionJournal.h"
#include "archive/WideFileCalls.h"
#include "text/MovedAsideName.h"
#include "text/TextConversion.h"

std::uint32_t DrawAsideTag() {
  LARGE_INTEGER counter{};
  QueryPerformanceCounter(&counter);
  // The multiplier spreads the process id over all 32 bits and the shift puts the tick count's low
  // half on top, so processes drawing at the same moment tend to differ.
  std::uint32_t tag = static_cast<std::uint32_t>(counter.QuadPart) ^
                      static_cast<std::uint32_t>(counter.QuadPart >> 32) ^
                      (GetCurrentProcessId() * 2654435761U) ^ (GetTickCount() << 16);
  // MoveAside takes a tag of 0 as not yet drawn, so 0 is never handed out.
  return tag != 0 ? tag : 1;
}

namespace {

// The journal line that comes before each rename.
using JournalLine = bool (ExtractionJournal::*)(const AnsiText& path, const AnsiText& suffix);

FolderMove MoveAside(const std::wstring& widePath, const AnsiText& gbkPath,
                     ExtractionRecord& record, JournalLine line, AnsiText& aside) {
  if (record.asideTag == 0)
    record.asideTag = DrawAsideTag();
  const std::wstring from = LongPathForm(widePath);
  for (std::uint32_t attempt = 0; attempt < kMovedAsideNamesTried; ++attempt) {
    const AnsiText suffix = MovedAsideSuffix(record.asideTag + attempt);
    std::wstring wideSuffix;
    if (!GbkToWideExact(suffix, wideSuffix))
      return FolderMove::kNotMoved;
    // The N lines before this attempt reach the disk first: what survives
    // then counts the attempts up to the one that may be made now.
    if (record.journal != nullptr &&
        ((attempt != 0 && !record.journal->Flush()) || !((*record.journal).*line)(gbkPath, suffix)))
      return FolderMove::kJournalFailed;
    if (RenameFile(from, LongPathForm(widePath + wideSuffix))) {
      aside = gbkPath + suffix;
      return FolderMove::kMoved;
    }
    // Only a name already taken is worth another suffix; any other error ends the loop.
    const DWORD error = GetLastError();
    if (error != ERROR_ALREADY_EXISTS && error != ERROR_FILE_EXISTS) {
      SetLastError(error);
      return FolderMove::kNotMoved;
    }
    if (record.journal != nullptr && !record.journal->NotMade(gbkPath))
      return FolderMove::kJournalFailed;
  }
  // The journal calls may have changed the last error since the rename failed.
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
