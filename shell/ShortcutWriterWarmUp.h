#pragma once
// Readies, on a thread of its own while the caller's thread does other work,
// what the desktop shortcut's writer (DesktopShortcut.h) loads the first
// time a process writes one: COM, the Windows Script Host's shell object and
// one of its shortcut objects, with their type information (under Wine some
// milliseconds in all: the servers' libraries, their type libraries). Nothing
// is written: the shortcut object is made for the shortcut's own path, which
// reads a shortcut file standing there, and is never saved. The objects are
// held until the warm-up is destroyed, so that what they loaded stays loaded
// for the writer; destruction lets them go and waits for the thread. A
// warm-up that fails (no thread, no object, a shell object whose server
// does not load into this process) leaves the writer as it would be
// without one.

#include <cstdint>

#include "shell/ShellFolders.h"
#include "text/ByteBlock.h"
#include "win/JoinedThread.h"
#include "win/UniqueHandle.h"

class ShortcutWriterWarmUp {
 public:
  // For the shortcut CreateVerifiedDesktopShortcut(name, target,
  // desktopCsidl) writes; the desktop directory is looked up on the thread.
  ShortcutWriterWarmUp(const AnsiText& name, const AnsiText& target,
                       std::int32_t desktopCsidl = kNoCsidl);
  ~ShortcutWriterWarmUp();
  ShortcutWriterWarmUp(const ShortcutWriterWarmUp&) = delete;
  ShortcutWriterWarmUp& operator=(const ShortcutWriterWarmUp&) = delete;

 private:
  static unsigned __stdcall Run(void* warmUp);

  AnsiText name;
  AnsiText target;
  std::int32_t desktopCsidl;
  UniqueHandle release;  // set by the destructor: the thread lets its objects go
  JoinedThread thread;   // last, so that it is joined before the rest goes
};
