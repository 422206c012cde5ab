/*
 * Runs a writer thread over a ring of files that the walk fills. Three counters, guarded by one
 * lock, divide the ring: files from taken to written have an outcome to collect, those from
 * written to handed still wait. The data is written outside the lock, so the walk can hand over
 * more files meanwhile.
 */
#include "extraction/WriteBehind.h"

#include <utility>

namespace {

// The writer's own frames are small; the data is in the workers' rings.
constexpr unsigned kWriterStackReserve = 256 * 1024;

}  // namespace

WriteBehind::WriteBehind() : ring(new FileToWrite[kMostFilesBehind]) {}

WriteBehind::~WriteBehind() {
  {
    ExclusiveLock held(lock);
    stopping = true;
    work.WakeAll();
  }
  writer.Join();
}

bool WriteBehind::Start(ChunkHook chunkHook) {
  // Set before the thread exists, because the writer reads it without the lock.
  hook = chunkHook;
  return writer.Start(&WriteBehind::Run, this, kWriterStackReserve);
}

unsigned __stdcall WriteBehind::Run(void* context) {
  static_cast<WriteBehind*>(context)->Write();
  return 0;
}

void WriteBehind::Write() {
  for (;;) {
    FileToWrite* file = nullptr;
    {
      ExclusiveLock held(lock);
      while (!stopping && (halted || written == handed))
        work.Wait(held);
      // Stopping comes before waiting files, which stay unwritten.
      if (stopping)
        return;
      file = &ring[written % kMostFilesBehind];
      writing = true;
    }
    // The walk does not touch a file between handing it over and its
    // outcome, and writes no other slot of the ring meanwhile.
    WriteOutcome outcome = WriteOutcome::kNotServed;
    if (file->source->Begin(file->entryIndex)) {
      EntryFileFill fill{file->file.Get(), hook};
      const bool copied = PassInflatedEntry(*file->source, fill.Sink());
      outcome = FinishEntryFile(file->file, file->path, copied, fill.written, file->end)
                    ? WriteOutcome::kWhole
                    : WriteOutcome::kFailed;
      file->error = outcome == WriteOutcome::kFailed ? GetLastError() : ERROR_SUCCESS;
    }
    ExclusiveLock held(lock);
    file->outcome = outcome;
    ++written;
    writing = false;
    if (outcome != WriteOutcome::kWhole)
      halted = true;
    done.WakeAll();
  }
}

void WriteBehind::HandOver(FileToWrite file) {
  file.outcome = WriteOutcome::kWaiting;
  ExclusiveLock held(lock);
  // File 17 goes into slot 1, free once file 1 was taken.
  ring[handed % kMostFilesBehind] = std::move(file);
  ++handed;
  work.WakeOne();
}

const FileToWrite* WriteBehind::Oldest(DWORD milliseconds) {
  ExclusiveLock held(lock);
  if (taken == handed)
    return nullptr;
  if (written == taken && milliseconds != 0)
    done.WaitFor(held, milliseconds);
  // The pointer outlives the lock: the writer is done with this slot, and HandOver cannot reach it
  // until Take.
  return written != taken ? &ring[taken % kMostFilesBehind] : nullptr;
}

FileToWrite WriteBehind::Take() {
  ExclusiveLock held(lock);
  return std::move(ring[taken++ % kMostFilesBehind]);
}

void WriteBehind::Resume() {
  ExclusiveLock held(lock);
  halted = false;
  work.WakeOne();
}

void WriteBehind::Halt() {
  ExclusiveLock held(lock);
  halted = true;
  while (writing)
    done.Wait(held);
}

FileToWrite WriteBehind::TakeNewest() {
  ExclusiveLock held(lock);
  --handed;
  // With handed and written both 5, file 4 is withdrawn and both become 4; with written at 3 it
  // was still waiting, and written stays.
  if (written > handed)
    written = handed;
  return std::move(ring[handed % kMostFilesBehind]);
}
