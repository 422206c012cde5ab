#pragma once
// The runtime's fatal error: its own message box, then the end of the
// process with exit code -1. It stands below every other unit of the
// runtime, the runtime's state among them, so that any of them can raise
// it; the shut-down it runs is handed to it by the runtime's start-up.

// "内存不足" (out of memory): the message of the allocation failures, from
// the new-handler and from the runtime's own records alike.
inline constexpr char kOutOfMemoryMessage[] = "\xC4\xDA\xB4\xE6\xB2\xBB\xD7\xE3";

// The runtime's shut-down, which a fatal error runs after its box; none
// (the default) before the runtime has started.
void SetFatalErrorShutDown(void (*shutDown)());

// Takes a pending quit message out of the queue, shows the runtime's own
// message box with the GBK text, runs the shut-down and ends the process
// with exit code -1. A fatal error raised while one is being handled (inside
// the box or the shut-down) ends the process at once, with -1 as well.
[[noreturn]] void FatalRuntimeError(const char* gbkMessage);
