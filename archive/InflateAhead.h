#pragma once
// The data of an archive's file entries read and inflated on a worker
// thread ahead of the walk that writes it, so that inflating one entry and
// writing another run on different cores. The worker reads through a reader of
// its own (its own handle on the archive, opened with read sharing, and its
// own minizip), in archive order, one unzReadCurrentFile call of at most
// kInflatedChunkSize bytes per chunk, as ExtractEntry reads on its own; a
// bounded ring of kInflatedChunkCount chunks holds what it has read and the
// walk has not yet written (at most 2 MiB), and the worker waits while the
// ring is full. An entry of any size streams through it.
//
// The worker has no say in what the extraction does: it only ever hands out
// bytes minizip gave it for an entry, and the walk still creates, records
// and reports every entry itself, on its own thread and in archive order
// (its writer thread, WriteBehind.h, may write them). Whatever the worker
// does not hand out (a directory entry, an encrypted one, one of another
// method, one it could not open, every entry after it stopped) the caller
// reads itself, as it would without a worker.
//
// Used from one thread at a time: the walk's, or its writer's while the
// walk hands it the files; the worker is its own.

#include <windows.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "win/JoinedThread.h"
#include "win/SlimLock.h"

inline constexpr unsigned kInflatedChunkSize = 16384;
inline constexpr std::uint32_t kInflatedChunkCount = 64;

// How an entry's data ended, in its last chunk.
enum class InflatedEnd : std::uint8_t {
  kMore,         // not the last chunk: more data follows
  kWhole,        // read to its end (a read answered 0) and its CRC-32 matched
  kCrcMismatch,  // read to its end, but its CRC-32 did not match
  kReadFailed,   // a read answered an error; `error` holds the worker's last error
};

struct InflatedChunk {
  std::int32_t entryIndex;  // the entry the bytes belong to
  bool first;               // the entry's first chunk
  InflatedEnd end;          // kMore, or how the entry ended (then length is 0)
  std::uint32_t length;     // bytes of `bytes` in use
  DWORD error;              // kReadFailed: the worker's last error
  std::uint8_t bytes[kInflatedChunkSize];
};

class InflateAhead {
 public:
  InflateAhead();
  // Stops the worker and waits until it has ended.
  ~InflateAhead();
  InflateAhead(const InflateAhead&) = delete;
  InflateAhead& operator=(const InflateAhead&) = delete;

  // Starts the worker on the archive at widePath (as the wide file
  // functions take it), for the entries firstIndex, firstIndex + indexStep,
  // ... (several workers share an archive that way, each with a ring of its
  // own); false when no thread could be made (nothing is then handed out).
  // The entries passOver marks (by index) are passed by unread: the ones
  // the walk expects to keep on disk as they are. passOver (none: nullptr)
  // must outlive the worker.
  bool Start(const std::wstring& widePath, std::int32_t firstIndex, std::int32_t indexStep,
             const std::vector<bool>* passOver = nullptr);

  // True when the worker hands out the data of entry `index` from its
  // start, waiting for it where needed: Take then gives its chunks. Chunks
  // of earlier entries (ones the caller did not write) are dropped on the
  // way. False when the worker passed the entry by or stopped before it:
  // the caller reads the entry itself.
  bool Begin(std::int32_t index);
  // The next chunk of the entry Begin started, waiting for it where needed;
  // valid until Release. Every entry the worker starts ends in a chunk
  // whose `end` is not kMore.
  const InflatedChunk& Take();
  // Gives the chunk Take handed out back to the worker.
  void Release();

 private:
  static unsigned __stdcall Run(void* context);
  void Inflate();
  // The chunk the worker fills next; nullptr once it is to stop.
  InflatedChunk* FreeChunk();
  void Publish(bool entryEnded);
  void Finish();
  void DropHead();

  std::wstring archivePath;
  std::int32_t first = 0;                             // the first entry this worker inflates
  std::int32_t step = 1;                              // and the distance to its next
  const std::vector<bool>* passOver = nullptr;  // entries not read; none: nullptr
  std::unique_ptr<InflatedChunk[]> ring;
  SlimLock lock;
  ConditionVariable chunkReady;  // the walk waits on it for a chunk
  ConditionVariable chunkFree;   // the worker waits on it for room
  // Guarded by lock: chunks published and chunks given back since the
  // start; ring[n % kInflatedChunkCount] is chunk n.
  std::uint32_t published = 0;
  std::uint32_t released = 0;
  bool finished = false;       // the worker publishes nothing more
  bool stopping = false;       // the walk is done with the worker
  bool walkWaiting = false;    // the walk waits for chunkReady
  bool workerWaiting = false;  // the worker waits for chunkFree
  JoinedThread worker;         // last: joined before the members above go
};
