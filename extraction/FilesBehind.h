#pragma once
// The files a walk handed to its writer thread (WriteBehind.h) and has not
// settled: the one queue of them, the writer's ring, each file with the
// target the walk names when it fails. The walk hands a file over once it
// created it through its record keeper, takes the outcomes in the order it
// handed the files over, and undoes what it handed over when it stops
// early. Used from the walk's thread.

#include <windows.h>

#include <cstdint>
#include <memory>

#include "archive/ZipReader.h"
#include "extraction/EntryFile.h"
#include "extraction/TargetPath.h"
#include "extraction/WriteBehind.h"
#include "text/ByteBlock.h"

class RecordKeeper;

// The outcome of one file handed over.
struct SettledFile {
  std::int32_t entryIndex = 0;
  bool whole = false;  // when not, the last error is why, and the file is gone
  AnsiText target;     // as the walk names it when it fails
};

class FilesBehind {
 public:
  // Starts the writer, which calls writerHook after every chunk it writes;
  // false, with nothing handed over later, when no thread could be made.
  bool Start(ChunkHook writerHook);
  bool Started() const { return writer != nullptr; }
  // Files handed over whose outcome is not settled; whether that is as many
  // as the writer keeps.
  std::uint32_t Pending() const { return writer != nullptr ? writer->Pending() : 0; }
  bool Full() const { return writer != nullptr && writer->Full(); }

  // Creates the file of file entry `index` at target through keeper when it
  // is new in a folder the walk made (RecordKeeper::CreateInMadeFolder) and
  // hands it to the writer, which writes its data from the entry's worker
  // and ends it as ExtractEntry would: true. False, with nothing done but
  // journal lines, when the writer is full or not started, for a target
  // ending in a separator, an encrypted entry (ExtractEntry refuses it
  // before creating anything) and when the creation fails: the walk then
  // settles what is pending and writes the entry itself.
  bool HandOver(ZipReader& reader, std::int32_t index, const ArchiveEntryInfo& info,
                const EntryTarget& target, RecordKeeper& keeper);
  // The outcome of the oldest file handed over, once the writer is done
  // with it, waiting at most milliseconds for that (0: not at all). A file
  // whose worker did not hand its data out is written here first, read
  // through reader with hook after each chunk. False when none is pending
  // or the time passed first.
  bool SettleOldest(ZipReader& reader, const ChunkHook& hook, DWORD milliseconds,
                    SettledFile& settled);
  // Stops the writer and undoes every file handed over and not settled,
  // newest first, whole or not: closed, deleted and taken out of the record
  // (RecordKeeper::ForgetNewFile), as though the walk had stopped before
  // them. The last error stays.
  void Withdraw(RecordKeeper& keeper);
  // Stops the writer; the files still waiting are closed as they are.
  void Stop() { writer.reset(); }

 private:
  std::unique_ptr<WriteBehind> writer;
};
