#pragma once
// The journal of an installation while it runs: the record written ahead of
// the work, so that after a run that was killed (ended from the task
// manager, the machine switched off) the next installation into the same
// product folder, and the uninstaller, know exactly what that run created
// and moved aside. One journal per product folder, in the user's local
// application data (JournalIdentity.h); a run that ends, kept or undone,
// deletes it.
//
// GBK text (code page 936), one line per change, each ending in CR LF, each
// appended (and handed to the system with WriteFile) before its change is
// made:
//
//   NorvaneJournal 3             the first line
//   P <product folder>           the second: the folder it is for, with its
//                                final backslash
//   T <8 hexadecimal digits>     the third: the run's tag, the first of its
//                                moved-aside suffixes (text/MovedAsideName.h)
//   D <path>                     a folder about to be created
//   F <path>                     a file about to be created where none was
//   M <suffix> <path>            a file about to be renamed to <path><suffix>,
//                                its original kept so
//   R <suffix> <path>            a folder about to be renamed whole to
//                                <path><suffix> (every file and folder in it
//                                the archive's own), a new folder of its
//                                name to follow (a D line)
//   N <path>                     the change of the latest D, F, M or R line
//                                of that path was not made: the name was
//                                taken
//   X <path>                     a moved-aside original of an earlier run,
//                                to be deleted (a leftover)
//   C                            the run is kept: its moved-aside files are
//                                no originals any more, only leftovers
//
// The header (the first three lines, with whatever the run took over from
// an earlier one) is flushed to the disk before the first change; the
// lines after it are only handed to the system, so a machine switched off
// may lose any number of the last ones. What they named is found by the
// tag (JournalRecovery.h): a run draws it when its journal starts, and each
// move renames to the tag's suffix, or, when that name is taken (an N line
// follows the M or R line), to the next tag's; the journal is flushed
// before every such next attempt. So the name of a path's original is the
// tag plus the number of that path's moves taken back by N lines in what
// survives. The C line is flushed before the first original is deleted.
//
// The first forms, "NorvaneJournal 1" (without R lines) and "NorvaneJournal
// 2", have no T line; they are still read. An installer that knows only
// those refuses this one (and so never forgets what it cannot find).
//
// A line names a change that may or may not have been made when the process
// ended (it may have ended between the line and the change): the reader
// tells by what exists now. The last line of a killed run may be cut; a cut
// line names no change that was made, and is not taken.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "installation/InstallationRecord.h"
#include "text/ByteBlock.h"
#include "win/UniqueHandle.h"

// A file moved aside: its path and the name its original waits under.
struct JournalMovedAside {
  AnsiText path;   // the file's own path
  AnsiText aside;  // path followed by the run's suffix
  bool operator==(const JournalMovedAside&) const = default;
};

// What a journal says, its N lines applied.
struct Journal {
  AnsiText productFolder;                            // the P line
  std::vector<AnsiText> folders;                     // D lines, in order
  std::vector<AnsiText> files;                       // F lines, in order
  std::vector<JournalMovedAside> movedAside;         // M lines, in order
  std::vector<JournalMovedAside> foldersMovedAside;  // R lines, in order
  std::vector<AnsiText> leftovers;                   // X lines, in order
  bool committed = false;                            // a C line was written
  std::uint32_t asideTag = 0;                        // the T line; 0 in the first forms
  // The path of each M or R line an N line took back, in order: a path's
  // count is the attempt its original was moved aside at. Not written.
  std::vector<AnsiText> movesNotMade;
  bool operator==(const Journal&) const = default;
};

// The folder of the journals in the user's local application data folder
// (UTF-16, as the shell gives it): "<localAppData>\NorvaneSetup".
std::wstring JournalFolderIn(const std::wstring& localAppData);

// What a journal says its run made, in a record's terms, for an uninstaller
// that removes it: the D lines' folders; the F lines' files and the files
// of the M lines (the run's replacements), size 0; the moved-aside names of
// the M and R lines (an earlier installation's files and trees) and the X
// lines as leftovers.
InstallationRecord RecordOfJournal(const Journal& journal);

// The whole text of a journal, as Start writes its beginning (the N lines
// of movesNotMade are not written).
AnsiText FormatJournal(const Journal& journal);
// None when the first lines are not a header, a P line and, in the third
// form, a T line (the header of a damaged journal); otherwise
// every whole line of the form above (a line of another form, damaged, is
// passed over), a cut last line not taken.
std::optional<Journal> ParseJournal(std::string_view text);
// None when the file does not exist or cannot be read, or ParseJournal
// refuses it.
std::optional<Journal> ReadJournalFile(const std::wstring& path);

// Renames the journal at path, one that cannot be read or is another
// folder's, to "<path>.damaged-<8 hexadecimal digits>", tag's, or the next
// tag's when that name is taken (nothing is replaced). The new path, or
// empty when it could not be renamed (then it stays at path).
std::wstring SetJournalAside(const std::wstring& path, std::uint32_t tag);

// The open journal of one run: written whole at Start, then appended line by
// line.
class JournalWriter {
 public:
  JournalWriter() = default;
  JournalWriter(const JournalWriter&) = delete;
  JournalWriter& operator=(const JournalWriter&) = delete;

  // Writes `journal` (what this run took over from an earlier one) into
  // "<path>.new", flushed to the disk, renames it over path (an earlier
  // journal there is replaced only so) and keeps it open for the lines that
  // follow. The journal's folder is created when it is missing (its parent
  // must exist). False, with nothing at path changed, when a step fails.
  bool Start(const std::wstring& path, const Journal& journal);

  // One line each, written before the change it names.
  bool FolderToCreate(const AnsiText& path);
  bool FileToCreate(const AnsiText& path);
  bool FileToMoveAside(const AnsiText& path, const AnsiText& suffix);
  bool FolderToMoveAside(const AnsiText& path, const AnsiText& suffix);
  bool NotMade(const AnsiText& path);
  bool Committed();
  // Every line so far on the disk (FlushFileBuffers), not only handed to
  // the system.
  bool Flush();

  // Closes and deletes the journal, then removes its folder when it holds no
  // other journal. True when the journal is gone.
  bool Remove();

 private:
  bool Append(char tag, std::string_view first, std::string_view second = {});

  UniqueHandle file;
  std::wstring widePath;
  AnsiText line;  // reused for every line
};
