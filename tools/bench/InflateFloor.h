#pragma once
// The cheapest run over an archive that still does the work every extraction
// must do: minizip reads and inflates every entry into one 16,384-byte
// buffer, and nothing is written.

#include <cstdint>

// How minizip reaches the file: its own stdio functions (buffered), or one
// ReadFile per minizip read on a Windows handle (unbuffered: minizip reads
// header fields a byte at a time, so this shows what per-read calls cost).
enum class FloorInput { Stdio, Handle };

struct FloorRun {
  bool ok = false;             // every entry opened, read to its end and closed
  std::uint32_t entries = 0;   // entries visited
  std::uint64_t bytesOut = 0;  // uncompressed bytes produced
  std::uint64_t reads = 0;     // read calls minizip made (Handle input only)
};

FloorRun InflateEveryEntry(const char* archivePath, FloorInput input);
