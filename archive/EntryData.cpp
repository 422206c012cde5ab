/*
 * Pulls an entry's inflated chunks from the worker and pushes them into the sink until an end
 * marker or a refusal stops the loop.
 */
#include "archive/EntryData.h"

void ChunkPassed(const ChunkSink& sink) {
  if (sink.passed != nullptr)
    sink.passed(sink.context);
}

bool PassInflatedEntry(InflateAhead& worker, const ChunkSink& sink) {
  for (;;) {
    const InflatedChunk& chunk = worker.Take();
    if (chunk.end != InflatedEnd::kMore) {
      // Copied out first, since the chunk is the worker's again after Release.
      const InflatedEnd end = chunk.end;
      const DWORD error = chunk.error;
      worker.Release();
      if (end == InflatedEnd::kReadFailed) {
        SetLastError(error);
      } else if (end == InflatedEnd::kCrcMismatch) {
        SetLastError(ERROR_CRC);
      }
      return end == InflatedEnd::kWhole;
    }
    const bool taken = sink.take(sink.context, chunk.bytes, chunk.length);
    worker.Release();
    if (!taken)
      return false;
    ChunkPassed(sink);
  }
}
