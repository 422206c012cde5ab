/*
 * Renames a file or folder through one opened handle, announcing each attempt in the journal when
 * the record has one. Both entry points share one routine and differ only in the journal member
 * function they pass. It opens the object, settles the record's tag, then tries suffixes from that
 * tag on until a name is free.
 */
#include "extraction/MovedAside.h"

#include <windows.h>

#include "extraction/ExtractionJournal.h"
#include "win/OpenedRename.h"
#include "text/MovedAsideName.h"
#include "text/TextConversion.h"
#include "win/WidePath.h"

std::uint32_t DrawAsideTag() {
  LARGE_INTEGER counter{};
  QueryPerformanceCounter(&counter);
  // Both halves of the 64-bit counter are folded in. The multiplication wraps at 32 bits and
  // spreads neighbouring process ids: id 4 gives 2027808452. The shift keeps the low 16 bits of
  // the tick count.
  std::uint32_t tag = static_cast<std::uint32_t>(counter.QuadPart) ^
                      static_cast<std::uint32_t>(counter.QuadPart >> 32) ^
                      (GetCurrentProcessId() * 2654435761U) ^ (GetTickCount() << 16);
  // 0 in record.asideTag means that no tag is drawn yet, so it must not be a result.
  return tag != 0 ? tag : 1;
}

namespace {

// The journal line that comes before each rename.
using JournalLine = bool (ExtractionJournal::*)(const AnsiText& path, const AnsiText& suffix);

constexpr DWORD kMoveAccess = DELETE | FILE_READ_ATTRIBUTES;

AsideMove MoveAside(const std::wstring& widePath, const AnsiText& gbkPath,
                    ExtractionRecord& record, LinkFreePlaces& places, JournalLine line,
                    AnsiText& aside) {
  const std::optional<LinkFreePlace> place = places.PlaceOf(widePath);
  if (!place) {
    SetLastError(ERROR_INVALID_NAME);
    return AsideMove::kNotMoved;
  }
  // Opened before its journal line: a link is no change to announce.
  const OpenedBelow opened = OpenAt(*place, kMoveAccess);
  if (opened.outcome == BelowFolder::kThroughLink) {
    SetLastError(ERROR_ACCESS_DENIED);
    return AsideMove::kThroughLink;
  }
  if (opened.outcome != BelowFolder::kOpened)
    return AsideMove::kNotMoved;
  if (record.asideTag == 0)
    record.asideTag = DrawAsideTag();
  // The record keeps its first tag: tag 7 tries 7, 8, 9, and the next move starts at 7 again.
  for (std::uint32_t attempt = 0; attempt < kMovedAsideNamesTried; ++attempt) {
    const AnsiText suffix = MovedAsideSuffix(record.asideTag + attempt);
    std::wstring wideSuffix;
    if (!GbkToWideExact(suffix, wideSuffix))
      return AsideMove::kNotMoved;
    // The N lines before this attempt reach the disk first: what survives
    // then counts the attempts up to the one that may be made now.
    if (record.journal != nullptr &&
        ((attempt != 0 && !record.journal->Flush()) || !((*record.journal).*line)(gbkPath, suffix)))
      return AsideMove::kJournalFailed;
    // The handle opened before the loop is renamed, so each attempt moves the object that passed
    // the link test.
    if (RenameOpenedObject(opened.handle.Get(), ExtendedPathForm(widePath + wideSuffix))) {
      aside = gbkPath + suffix;
      return AsideMove::kMoved;
    }
    const DWORD error = GetLastError();
    if (error != ERROR_ALREADY_EXISTS && error != ERROR_FILE_EXISTS) {
      SetLastError(error);
      return AsideMove::kNotMoved;
    }
    if (record.journal != nullptr && !record.journal->NotMade(gbkPath))
      return AsideMove::kJournalFailed;
  }
  // Every name tried was taken; the error is set anew because the journal call may have changed
  // it.
  SetLastError(ERROR_ALREADY_EXISTS);
  return AsideMove::kNotMoved;
}

}  // namespace

AsideMove MoveFileAside(const std::wstring& widePath, const AnsiText& gbkPath,
                        ExtractionRecord& record, LinkFreePlaces& places, AnsiText& aside) {
  return MoveAside(widePath, gbkPath, record, places, &ExtractionJournal::FileToMoveAside, aside);
}

AsideMove MoveFolderAside(const std::wstring& widePath, const AnsiText& gbkPath,
                          ExtractionRecord& record, LinkFreePlaces& places, AnsiText& aside) {
  return MoveAside(widePath, gbkPath, record, places, &ExtractionJournal::FolderToMoveAside,
                   aside);
}
