#pragma once
// What an installation into this product folder that was killed half-way
// left, by its journal (installation/JournalFile.h): the folders and files it
// made and the originals it moved aside are the installation's too, and go
// with the record's entries; then the journal goes. A journal that an
// installation still holds open (one running now) is not this uninstaller's
// and is passed over.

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

 private:
  std::wstring path;             // the journal's file; empty when none was read
  std::optional<Journal> found;  // what it says
};
