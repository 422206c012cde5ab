/*
 * Passes new files to a background writer and collects their outcomes in the order they went in.
 * HandOver creates the file on the calling thread and queues it with its open handle, and
 * SettleOldest takes the oldest finished one off and reduces its outcome to whole or not, with the
 * last error as the reason. Withdraw empties the same queue from its newest end.
 */
#include "extraction/FilesBehind.h"

#include <utility>

#include "extraction/EntryExtraction.h"
#include "extraction/RecordKeeper.h"

bool FilesBehind::Start(ChunkHook writerHook) {
  auto started = std::make_unique<WriteBehind>();
  if (!started->Start(writerHook))
    return false;
  // Assigned only after a successful start, so a non-null writer is one that started.
  writer = std::move(started);
  return true;
}

bool FilesBehind::HandOver(ZipReader& reader, std::int32_t index, const ArchiveEntryInfo& info,
                           const EntryTarget& target, RecordKeeper& keeper) {
  // These refusals come before the creation, so a false from here leaves no file behind.
  if (writer == nullptr || writer->Full() || EndsInSeparator(target.wide) ||
      reader.EntryEncrypted(index))
    return false;
  FileToWrite file;
  file.file = keeper.CreateInMadeFolder(target.wide, GENERIC_WRITE, 0, FILE_ATTRIBUTE_NORMAL,
                                        target.absolute);
  if (!file.file.Valid())
    return false;
  file.path = target.wide;
  file.target = target.path;
  file.source = reader.InflatingWorkerOf(index);
  file.entryIndex = index;
  file.end = EndOf(info, FinalAttributes(info.attributes, FILE_ATTRIBUTE_NORMAL));
  writer->HandOver(std::move(file));
  return true;
}

bool FilesBehind::SettleOldest(ZipReader& reader, const ChunkHook& hook, DWORD milliseconds,
                               SettledFile& settled) {
  if (Pending() == 0 || writer->Oldest(milliseconds) == nullptr)
    return false;
  FileToWrite file = writer->Take();
  settled.entryIndex = file.entryIndex;
  settled.target = std::move(file.target);
  switch (file.outcome) {
    case WriteOutcome::kWhole:
      settled.whole = true;
      break;
    case WriteOutcome::kNotServed: {
      // Read here through minizip, as ExtractEntry reads an entry no worker
      // hands out; the writer waits meanwhile.
      EntryFileFill fill{file.file.Get(), hook};
      const bool copied = reader.ReadEntryHere(file.entryIndex, fill.Sink());
      settled.whole = FinishEntryFile(file.file, file.path, copied, fill.written, file.end);
      // The writer goes on only after a whole file; after a failed one it is left waiting, and
      // Withdraw can undo the rest.
      if (settled.whole)
        writer->Resume();
      break;
    }
    case WriteOutcome::kWaiting:
    case WriteOutcome::kFailed:
      settled.whole = false;
      SetLastError(file.error);
      break;
  }
  return true;
}

void FilesBehind::Withdraw(RecordKeeper& keeper) {
  if (Pending() == 0)
    return;
  // Closing and deleting below can change the last error, which the caller still needs.
  const DWORD error = GetLastError();
  writer->Halt();
  while (writer->Pending() > 0) {
    FileToWrite file = writer->TakeNewest();
    // The handle goes first: ForgetNewFile deletes the file by its path, and an open handle can
    // prevent that.
    file.file.Reset();
    keeper.ForgetNewFile(file.path);
  }
  SetLastError(error);
}
