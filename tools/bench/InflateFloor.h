#pragma once
// The cheapest run over an archive that still does the work every extraction
// must do: minizip reads and inflates every entry into one 16,384-byte
// buffer, and nothing is written.

#include <cstdint>

// How minizip reaches the file: the reader's own file functions on a Windows
// handle, with their read-ahead (the floor), or minizip's own stdio
// functions, which go through the C runtime's buffer.
enum class FloorInput { Stdio, Handle };

struct FloorRun {
  bool ok = false;              // every entry opened, read to its end and closed
  std::uint32_t entries = 0;    // entries visited
  std::uint64_t bytesOut = 0;   // uncompressed bytes produced
  std::uint64_t reads = 0;      // read calls minizip made (Handle input only)
  std::uint64_t fileReads = 0;  // ReadFile calls that served them (Handle input only)
};

// What the files written are called: by the entry's index, all in the one
// directory (the benchmark's floor with writes, on a small archive), or by
// the entry's own name, in its folders (the floor at scale: Wine looks a
// new name up in its folder's whole listing, so 20,000 files in one folder
// would cost far more than in the product's 200).
enum class FloorNames { Index, Entry };

// With writeDirectory (an existing directory), every file entry's data is
// also written to a file of its own there, one WriteFile per buffer: what
// writing costs without the extractor's path, attribute and time work.
FloorRun InflateEveryEntry(const char* archivePath, FloorInput input,
                           const char* writeDirectory = nullptr,
                           FloorNames names = FloorNames::Index);
