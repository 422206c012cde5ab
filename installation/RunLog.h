#pragma once
// The log of one run of the installer or the uninstaller (/LOG=file): plain
// UTF-8 text without a byte-order mark, one line per step, each ending in
// CR LF. Every text that goes in is converted to UTF-8 here: GBK paths,
// the wide command line, Windows' own error messages.
//
// The lines are kept in memory and written out in one write at each Flush,
// when they pass kRunLogBufferBytes, and when the log goes: a run writes a
// handful of lines per step (counts, never a line per unpacked entry), so
// the file costs a few writes per run.

#include <cstdint>
#include <string>
#include <string_view>

#include "text/ByteBlock.h"
#include "win/UniqueHandle.h"

// What the buffer may hold before it is written out unasked.
inline constexpr std::size_t kRunLogBufferBytes = 16 * 1024;

class RunLog {
 public:
  // A log that was not asked for: every line goes nowhere.
  RunLog() = default;
  ~RunLog() { Flush(); }
  RunLog(const RunLog&) = delete;
  RunLog& operator=(const RunLog&) = delete;

  // Creates the file at path, or empties the one there, for writing; other
  // programs may read it meanwhile. A relative path is taken against the
  // current directory. False when it cannot be created (a missing folder, a
  // folder of that name, a file that refuses writing, an empty path): the
  // log then stays closed.
  bool Create(const std::wstring& path);
  bool IsOpen() const { return file_.Valid(); }
  // The file's full path (its final path, as the system names the open
  // file); empty while closed or when the system cannot say.
  std::wstring Path() const;

  // Appends `utf8` and CR LF; nothing when the log is closed.
  void Line(std::string_view utf8);
  // Writes the lines kept so far to the file. False when the write fails
  // (a full disk): the lines are dropped, the run goes on.
  bool Flush();
  // Writes what is kept and closes the file, which another process may then
  // create anew (the elevated copy of this run, with the same /LOG=); later
  // lines go nowhere.
  void Close();

 private:
  UniqueHandle file_;
  std::string buffer_;
};

// The first lines of every log: "<program> <product version>" (the running
// program's version resource), "started: YYYY-MM-DD hh:mm:ss" (local time)
// and "command line: <the whole line>" (GetCommandLineW).
void WriteRunStart(RunLog& log, std::string_view program);
// The last line, "exit code: N", and the flush that writes it.
void WriteRunEnd(RunLog& log, std::int32_t exitCode);

// UTF-8 of a GBK text (code page 936, whatever the process code page).
std::string Utf8OfGbk(const AnsiText& text);
// UTF-8 of UTF-16 units; a lone surrogate becomes U+FFFD.
std::string Utf8OfWide(std::wstring_view wide);
// "Windows error N: <the system's message>", the message without its line
// end; only the number when the system has no message for it.
std::string WindowsErrorText(std::uint32_t error);
