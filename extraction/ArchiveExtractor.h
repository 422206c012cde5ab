#pragma once
// One extraction run: unpacks a ZIP archive file into a directory, entry by
// entry, and reports (entriesDone, totalEntries) after every entry and once
// at the end.

#include <cstdint>

#include "text/ByteBlock.h"

class ArchiveExtractor;
struct ExtractionRecord;

// Called with (entriesDone, totalEntries, the extractor); may call
// RequestCancel on the extractor it is given.
using ProgressHandler = void (*)(std::uint32_t entriesDone, std::uint32_t totalEntries,
                                 ArchiveExtractor& extractor);

// Called with the extractor on the caller's thread while a file's data is
// written: between two chunks (every 16 KB) the walk writes itself, and at
// least every 10 ms while it waits for its writer thread, so that one long
// entry does not keep the caller from everything else until it is whole.
// It must not change the extraction.
using TickHandler = void (*)(ArchiveExtractor& extractor);

// Called with the extractor after every chunk of a file's data is written,
// on the thread that writes it (the caller's, or the walk's writer). It
// must not change the extraction, and must not use the caller's thread's
// windows.
using ChunkHandler = void (*)(ArchiveExtractor& extractor);

// Extract's answer for a completed walk; the ZIP component's ExtractArchive
// passes it on unchanged.
inline constexpr std::int32_t kExtractionCompleted = 1;

class ArchiveExtractor {
 public:
  // The caller's window object, opaque here: only the progress handler it
  // installs reads it (or clears it). None: nullptr.
  void* componentWindow = nullptr;
  std::int32_t cancelRequested = 0;           // nonzero: stop after the entry in hand
  ProgressHandler progressHandler = nullptr;  // or none
  TickHandler tickHandler = nullptr;          // or none
  ChunkHandler chunkHandler = nullptr;        // or none
  std::uint32_t totalEntries = 0;             // what CountEntries found; 0 until counted
  std::uint32_t entriesDone = 0;              // the value of the latest report
  // The caller's record of what Extract does in the destination
  // (ExtractionRecord.h), appended to on every way out, with the path it
  // stopped at and the Windows error of the failing call when the answer is
  // 0; none: nullptr, and
  // existing files are written over in place.
  ExtractionRecord* record = nullptr;

  // Clears cancelRequested, totalEntries and entriesDone, then stores handler.
  void SetProgressHandler(ProgressHandler handler);
  void RequestCancel();
  // kExtractionCompleted (1): walk ended at the end of the archive, or
  // stopped on request;
  // 0: destination, archive, counting or an entry failed;
  // -1: archive path or destination empty, or archive path missing.
  std::int32_t Extract(const AnsiText& archivePath, const AnsiText& destination);

 private:
  // One Extract call: the reader, and the recorder and the writer thread
  // this extractor owns for it (ArchiveExtractor.cpp).
  class Walk;
};
