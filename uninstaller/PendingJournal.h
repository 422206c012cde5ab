#pragma once
// What an installation into this product folder that was killed half-way
// left, by its journal (installation/JournalFile.h, found under any
// spelling of the folder: installation/JournalIdentity.h): the folders and
// files it made and the originals it moved aside (those its lost lines
// named found by its tag, installation/JournalRecovery.h) are the
// installation's too, and go with the record's entries; then the journal
// goes. A journal that an installation still holds open (one running now)
// is not this uninstaller's and is passed over, and so is another folder's.
// One that cannot be read names nothing that can be trusted: it is deleted,
// and nothing is taken from it.

#include <optional>
#include <string>

#include "installation/InstallationRecord.h"
#include "installation/InstallationScope.h"
#include "installation/JournalFile.h"
#include "text/ByteBlock.h"

class PendingJournal {
 public:
  // productFolder ends with its backslash; the journal is looked for in
  // the installation's scope's journal folder.
  PendingJournal(const AnsiText& productFolder, InstallationScope scope);

  // record with the journal's entries added (RecordOfJournal), each once;
  // record itself when there is no journal.
  InstallationRecord AddedTo(const InstallationRecord& record) const;

  // Deletes the journal, and its folder when that holds no other.
  void Remove() const;

  // The journal's file; empty when none is this uninstaller's.
  const std::wstring& Path() const { return path; }
  // True when the journal there could be read (else it names nothing).
  bool Readable() const { return found.has_value(); }

 private:
  std::wstring path;             // the journal's file; empty when none is this uninstaller's
  std::optional<Journal> found;  // what it says; none when it cannot be read
};
