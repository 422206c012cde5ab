#pragma once
// The second half of writing the files a walk creates, on a thread of its
// own: each file's data taken from the worker that inflates its entry
// (InflateAhead.h), written chunk by chunk, then the file given its times
// and attributes and closed (EntryFile.h), one file at a time and in the
// order the walk handed them over, while the walk goes on creating the next
// ones. Under Wine creating a file, the first write (which fetches the
// handle's Unix descriptor) and closing it are each a round trip to the
// server; from two threads they overlap.
//
// The writer decides nothing: it never creates, moves or deletes a file but
// one it could not fill, which it deletes as the walk would. The walk
// creates, records and reports every entry, in archive order, and learns of
// each file's outcome in the same order. The writer stops at the first file
// that did not end whole (its data failed, or its worker did not hand the
// data out) and writes nothing more until the walk has taken that one's
// outcome and resumed it; at most kMostFilesBehind files wait.
//
// Used from one thread, the walk's; the writer is its own.

#include <windows.h>

#include <cstdint>
#include <memory>
#include <string>

#include "archive/InflateAhead.h"
#include "extraction/EntryFile.h"
#include "text/ByteBlock.h"
#include "win/JoinedThread.h"
#include "win/SlimLock.h"
#include "win/UniqueHandle.h"

inline constexpr std::uint32_t kMostFilesBehind = 16;

enum class WriteOutcome : std::uint8_t {
  kWaiting,    // not written yet
  kWhole,      // written whole, finished and closed
  kFailed,     // could not be filled: closed and deleted; `error` says why
  kNotServed,  // its worker did not hand its data out: untouched, still open
};

struct FileToWrite {
  UniqueHandle file;               // created for writing by the walk; closed once written
  std::wstring path;               // as the wide file functions take it
  AnsiText target;                 // the same path as the walk names it when the file fails
  InflateAhead* source = nullptr;  // the worker that inflates its entry
  std::int32_t entryIndex = 0;
  EntryFileEnd end{};
  WriteOutcome outcome = WriteOutcome::kWaiting;
  DWORD error = ERROR_SUCCESS;  // kFailed: the failing call's error
};

class WriteBehind {
 public:
  WriteBehind();
  // Stops the writer once its file in hand is done, and waits for it; the
  // files still waiting are closed as they are.
  ~WriteBehind();
  WriteBehind(const WriteBehind&) = delete;
  WriteBehind& operator=(const WriteBehind&) = delete;

  // Starts the writer, which calls hook after every chunk it writes; false
  // when no thread could be made.
  bool Start(ChunkHook hook);

  // Files handed over whose outcome the walk has not taken.
  std::uint32_t Pending() const { return handed - taken; }
  bool Full() const { return Pending() == kMostFilesBehind; }

  // Hands a created file over; the writer must not be full.
  void HandOver(FileToWrite file);
  // The oldest file handed over whose outcome is not taken, once the
  // writer is done with it, waiting at most milliseconds for that (0: not
  // at all); nullptr when none is pending or the time passed. Valid until
  // Take.
  const FileToWrite* Oldest(DWORD milliseconds);
  // Takes the file Oldest answered, with its outcome.
  FileToWrite Take();
  // Lets the writer go on after a file that did not end whole was taken.
  void Resume();
  // Stops the writer once its file in hand is done: it takes no other.
  void Halt();
  // After Halt, takes the newest file pending, whatever its outcome
  // (kWaiting: untouched and still open): the walk's to undo.
  FileToWrite TakeNewest();

 private:
  static unsigned __stdcall Run(void* context);
  void Write();

  ChunkHook hook;
  std::unique_ptr<FileToWrite[]> ring;
  SlimLock lock;
  ConditionVariable work;  // the writer waits on it for a file
  ConditionVariable done;  // the walk waits on it for an outcome
  // Guarded by lock: files handed over, written (whatever their outcome)
  // and taken since the start; ring[n % kMostFilesBehind] is file n.
  std::uint32_t handed = 0;
  std::uint32_t written = 0;
  std::uint32_t taken = 0;
  bool halted = false;    // the writer takes no file until resumed
  bool writing = false;   // the writer has a file in hand
  bool stopping = false;  // the writer is to end
  JoinedThread writer;    // last: joined before the members above go
};
