#pragma once
// Moving an existing file aside before its replacement is written, or a
// folder whose whole tree is the archive's before a new one is made in its
// place (CoveredFolders.h): the one home of the move, so that its name rule and its journal line
// stay together (text/MovedAsideName.h, ExtractionJournal.h).
//
// The file is renamed in its own folder to its name followed by the run's
// suffix, a rename that never replaces a file: when the name is taken (a
// file of the user's that happens to bear it), the journal is told that the
// move was not made, flushed, and the next tag is tried. The journal line comes
// before each rename, so a process killed in between leaves a line whose
// moved-aside name either does not exist or holds the original.
//
// The file or folder is opened first as itself (LinkFreePlaces.h) and
// renamed through that handle: a link, or a path through one, is refused
// before its journal line, and nothing where it points is moved.

#include <string>

#include "extraction/ExtractionRecord.h"
#include "extraction/LinkFreePlaces.h"
#include "text/ByteBlock.h"

// A tag no other run is likely to draw: the time in counter ticks, the
// process and the tick count mixed; never 0. A run with a journal draws it
// when the journal starts (the journal's header holds it).
std::uint32_t DrawAsideTag();

enum class AsideMove {
  kMoved,          // renamed; `aside` names it
  kNotMoved,       // the rename was refused, or every name tried is taken: nothing changed
  kThroughLink,    // a link, or behind one: nothing changed (ERROR_ACCESS_DENIED)
  kJournalFailed,  // a journal line could not be written: the extraction fails there
};

// Moves the file at widePath (its absolute wide form; gbkPath the same path
// as GBK text), reached through places, aside, drawing record.asideTag
// first when it is 0. On success `aside` is the GBK path its original
// waits under. Otherwise, with the open's or the rename's error (a file
// another process holds open without delete sharing, for one), nothing was
// moved.
AsideMove MoveFileAside(const std::wstring& widePath, const AnsiText& gbkPath,
                        ExtractionRecord& record, LinkFreePlaces& places, AnsiText& aside);

// The same for the folder at widePath, renamed whole with everything in it
// (the journal's FolderToMoveAside line first). On Windows the rename fails
// while a file inside is open; the caller then goes into the folder file by
// file.
AsideMove MoveFolderAside(const std::wstring& widePath, const AnsiText& gbkPath,
                          ExtractionRecord& record, LinkFreePlaces& places, AnsiText& aside);
