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

// With writeDirectory (an existing directory), every file entry's data is
// also written to a file of its own there (named by its index), one WriteFile
// per buffer: what writing costs without the extractor's path, attribute and
// time work.
FloorRun InflateEveryEntry(const char* archivePath, FloorInput input,
                           const char* writeDirectory = nullptr);
