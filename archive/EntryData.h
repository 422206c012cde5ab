#pragma once
// One file entry's data as the reader hands it out: chunk by chunk, in
// order, to a sink the caller gives, from the worker that inflated it ahead
// (InflateAhead.h) or read on the spot (ZipReader::ReadEntryData). The
// reader writes nothing; what the chunks become is the sink's.
//
// The contract of every read that answers through a sink: true when the
// data was read to its end and its CRC-32 matched; false on a read failure
// (its error), a CRC-32 mismatch (ERROR_CRC) or a chunk the sink refused
// (the error the sink left). The CRC-32 is checked only once the declared
// size was read whole, so the caller compares the bytes it was given with
// the entry's uncompressedSize: a short entry is caught by that count.

#include <windows.h>

#include <cstdint>

#include "archive/InflateAhead.h"

// take: receives one chunk (valid only during the call); false stops the
// read. passed (or none): called after each chunk taken, once the chunk is
// given back (to its worker) and before the next one is read.
struct ChunkSink {
  bool (*take)(void* context, const std::uint8_t* bytes, DWORD length) = nullptr;
  void (*passed)(void* context) = nullptr;
  void* context = nullptr;
};

// sink.passed, when there is one.
void ChunkPassed(const ChunkSink& sink);

// Hands the entry that worker.Begin started to sink, chunk by chunk, and
// gives every chunk back to the worker; the answer follows the contract
// above.
bool PassInflatedEntry(InflateAhead& worker, const ChunkSink& sink);
