#pragma once
// Work that the end of the session (a logoff, a restart) must not cut off
// half-way. While a SessionEndRefusal lives, the runtime's windows (every
// loaded form and the hidden window) answer WM_QUERYENDSESSION with FALSE,
// and every form loaded when it began gives Windows the reason, which the
// logoff screen shows beside the program's name. Otherwise they answer TRUE,
// as DefWindowProc does. The work runs on the GUI thread: the query, a
// message sent from another process, is answered wherever that thread looks
// at its queue (its message loop, a modal loop, PeekMessage), so work that
// holds the thread must look at the queue now and then. Refusals nest.

#include <vector>

#include "text/ByteBlock.h"
#include "win/ShutdownBlockReason.h"

class SessionEndRefusal {
 public:
  // reason: GBK text ("正在安装 Norvane").
  explicit SessionEndRefusal(const AnsiText& reason);
  ~SessionEndRefusal();
  SessionEndRefusal(const SessionEndRefusal&) = delete;
  SessionEndRefusal& operator=(const SessionEndRefusal&) = delete;

 private:
  std::vector<ShutdownBlockReason> reasons;  // one per form loaded at the start
};
