#include "archive/InflateAhead.h"

#include <unzip.h>

#include "archive/HandleFileFunctions.h"

namespace {

constexpr std::uint16_t kEncryptedFlag = 0x0001;  // general-purpose bit 0
// The walk wakes a waiting worker once this many chunks are free again, not
// at every one: a wake costs both threads more than a chunk of a small file.
constexpr std::uint32_t kWakeWorkerFree = kInflatedChunkCount / 2;
// minizip and zlib keep their state on the heap; the worker's own frames
// are small.
constexpr unsigned kWorkerStackReserve = 256 * 1024;
// Likewise the worker wakes a waiting walk once this many chunks are ready,
// or at the end of an entry.
constexpr std::uint32_t kWakeWalkReady = 8;

// Entries the worker leaves to the caller: directories (by their external
// attributes, DOS or Unix, or a name ending in "/", which is never a GBK
// trail byte), encrypted ones and methods other than stored and deflated.
bool WorkerSkips(const unz_file_info64& central, const char* name) {
  const std::uint32_t external = static_cast<std::uint32_t>(central.external_fa);
  const bool directory = (external & 0x10) != 0 || (external & 0x40000000) != 0 ||
                         (central.size_filename > 0 && central.size_filename < 260 &&
                          name[central.size_filename - 1] == '/');
  return directory || (central.flag & kEncryptedFlag) != 0 ||
         (central.compression_method != 0 && central.compression_method != Z_DEFLATED);
}

}  // namespace

InflateAhead::InflateAhead() : ring(new InflatedChunk[kInflatedChunkCount]) {}

InflateAhead::~InflateAhead() {
  {
    ExclusiveLock held(lock);
    stopping = true;
    chunkFree.WakeAll();
  }
  worker.Join();
}

bool InflateAhead::Start(const std::wstring& widePath, std::int32_t firstIndex,
                         std::int32_t indexStep,
                         const std::vector<bool>* passedOver) {
  archivePath = widePath;
  passOver = passedOver;
  first = firstIndex;
  step = indexStep;
  if (!worker.Start(&InflateAhead::Run, this, kWorkerStackReserve)) {
    finished = true;
    return false;
  }
  return true;
}

unsigned __stdcall InflateAhead::Run(void* context) {
  auto& self = *static_cast<InflateAhead*>(context);
  self.Inflate();
  self.Finish();
  return 0;
}

void InflateAhead::Inflate() {
  HandleFileFunctions file;
  file.handle = UniqueHandle(CreateFileW(archivePath.c_str(), GENERIC_READ, FILE_SHARE_READ,
                                         nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.handle.Valid()) {
    return;
  }
  zlib_filefunc64_def functions = HandleFileFunctionTable(file);
  // The open function ignores the name and hands out the handle above.
  unzFile archive = unzOpen2_64("", &functions);
  if (archive == nullptr) {
    return;
  }
  std::int32_t index = 0;
  for (int moved = unzGoToFirstFile(archive); moved == UNZ_OK;
       moved = unzGoToNextFile(archive), ++index) {
    if (index < first || (index - first) % step != 0 ||
        (passOver != nullptr && static_cast<std::size_t>(index) < passOver->size() &&
         (*passOver)[static_cast<std::size_t>(index)])) {
      continue;
    }
    unz_file_info64 central{};
    char name[260];
    if (unzGetCurrentFileInfo64(archive, &central, name, sizeof name, nullptr, 0, nullptr, 0) !=
        UNZ_OK) {
      break;
    }
    if (WorkerSkips(central, name)) {
      continue;
    }
    if (unzOpenCurrentFile(archive) != UNZ_OK) {
      break;
    }
    bool firstChunk = true;
    InflatedEnd end = InflatedEnd::kMore;
    while (end == InflatedEnd::kMore) {
      InflatedChunk* chunk = FreeChunk();
      if (chunk == nullptr) {
        unzCloseCurrentFile(archive);
        unzClose(archive);
        return;
      }
      const int got = unzReadCurrentFile(archive, chunk->bytes, kInflatedChunkSize);
      chunk->entryIndex = index;
      chunk->first = firstChunk;
      chunk->length = got > 0 ? static_cast<std::uint32_t>(got) : 0;
      chunk->error = got < 0 ? GetLastError() : ERROR_SUCCESS;
      if (got < 0) {
        end = InflatedEnd::kReadFailed;
        unzCloseCurrentFile(archive);
      } else if (got == 0) {
        // minizip checks the CRC-32 only once the declared size was read
        // whole; a short entry is the walk's to catch by its count.
        end = unzCloseCurrentFile(archive) == UNZ_CRCERROR ? InflatedEnd::kCrcMismatch
                                                           : InflatedEnd::kWhole;
      }
      chunk->end = end;
      firstChunk = false;
      Publish(end != InflatedEnd::kMore);
    }
    // The walk stops at an entry that failed: nothing after it is wanted.
    if (end != InflatedEnd::kWhole) {
      break;
    }
  }
  unzClose(archive);
}

InflatedChunk* InflateAhead::FreeChunk() {
  ExclusiveLock held(lock);
  while (!stopping && published - released == kInflatedChunkCount) {
    workerWaiting = true;
    chunkFree.Wait(held);
    workerWaiting = false;
  }
  return stopping ? nullptr : &ring[published % kInflatedChunkCount];
}

void InflateAhead::Publish(bool entryEnded) {
  ExclusiveLock held(lock);
  ++published;
  if (walkWaiting && (entryEnded || published - released >= kWakeWalkReady)) {
    chunkReady.WakeOne();
  }
}

void InflateAhead::Finish() {
  ExclusiveLock held(lock);
  finished = true;
  if (walkWaiting) {
    chunkReady.WakeOne();
  }
}

bool InflateAhead::Begin(std::int32_t index) {
  ExclusiveLock held(lock);
  for (;;) {
    while (released == published && !finished) {
      walkWaiting = true;
      chunkReady.Wait(held);
      walkWaiting = false;
    }
    if (released == published) {
      return false;
    }
    const InflatedChunk& head = ring[released % kInflatedChunkCount];
    if (head.entryIndex > index) {
      return false;
    }
    // Another entry's, or the rest of this one after a write that stopped
    // half-way: not the start the caller needs.
    if (head.entryIndex == index && head.first) {
      return true;
    }
    DropHead();
  }
}

const InflatedChunk& InflateAhead::Take() {
  ExclusiveLock held(lock);
  while (released == published) {
    walkWaiting = true;
    chunkReady.Wait(held);
    walkWaiting = false;
  }
  return ring[released % kInflatedChunkCount];
}

void InflateAhead::Release() {
  ExclusiveLock held(lock);
  DropHead();
}

void InflateAhead::DropHead() {
  ++released;
  if (workerWaiting && kInflatedChunkCount - (published - released) >= kWakeWorkerFree) {
    chunkFree.WakeOne();
  }
}
