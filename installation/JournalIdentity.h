#pragma once
// Which journal (JournalFile.h) belongs to a product folder, whatever the
// spelling it is reached by: the one home of that rule and of the folder's
// key, for the installer, which writes and takes over journals, for the
// uninstaller, which removes what a killed run's journal names, and for the
// Apps entries kept per folder.
//
// A journal's name is a hash of its product folder as the file system
// resolves it (win/ResolvedPath.h) and then compares names (PathKey): a
// folder typed through another drive letter mapped to it, through its short
// 8.3 name, in the "\\?\" form or in another letter case names one journal.
// The installer before this one named a journal by the hash of the folder's
// text as typed (letter case aside); that name is still looked at.

#include <optional>
#include <string>

#include "installation/JournalFile.h"
#include "text/ByteBlock.h"

// The key of productFolder (GBK, absolute, with its final backslash) among
// the names kept per product folder: 16 lower-case hexadecimal digits, a
// hash of the folder as the file system resolves and compares names, the
// same for every spelling of it. It names the folder's journal, and the
// Apps entry of an installation there that is not the latest
// (AppsEntries.h).
std::wstring ProductFolderKey(const AnsiText& productFolder);

// The journal of productFolder in journalFolder (UTF-16, as the shell names
// the user's folders, which GBK may not hold):
// "<journalFolder>\<ProductFolderKey>.journal".
std::wstring JournalPathFor(const std::wstring& journalFolder, const AnsiText& productFolder);

// The name the earlier installer gave that journal: the same form, the
// digits a hash of productFolder's own text. Equal to JournalPathFor when
// the folder is typed as the disk spells it.
std::wstring EarlierJournalPathFor(const std::wstring& journalFolder,
                                   const AnsiText& productFolder);

// True when journal (read from a file of productFolder's name) is
// productFolder's: its P line names that folder in any spelling that
// resolves to it now.
bool IsJournalOf(const Journal& journal, const AnsiText& productFolder);

// The journal of a product folder in journalFolder as a run that is about
// to write one finds it there.
struct StandingJournal {
  // The name this run writes: JournalPathFor.
  std::wstring path;
  // The one looked at: path, or the earlier installer's name for it
  // (EarlierJournalPathFor) when path is not there.
  std::wstring found;
  // Whether a file stands at found.
  bool stands = false;
  // Whether found could be read whole (ReadJournalFile).
  bool read = false;
  // What found says, respelled for the run's productFolder (RespelledFor),
  // when it is that folder's (IsJournalOf); none otherwise.
  std::optional<Journal> own;
};

// The journal of productFolder (GBK, absolute, with its final backslash;
// wideProductFolder the same folder in UTF-16) in journalFolder, read and
// judged as StandingJournal says.
StandingJournal FindStandingJournal(const std::wstring& journalFolder,
                                    const AnsiText& productFolder,
                                    const std::wstring& wideProductFolder);

// journal's paths as seen from productFolder, the spelling of this run: a
// path inside the journal's P folder is read as lying in productFolder (so
// that it compares equal with the paths this run writes), a folder above it
// (a parent the killed run created) as productFolder's parent at the same
// depth when both resolve to the same place, and dropped otherwise (it is
// then nothing this run can prove its own). Other paths stay.
Journal RespelledFor(const Journal& journal, const AnsiText& productFolder);
