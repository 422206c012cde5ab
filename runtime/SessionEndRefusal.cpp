/*
 * Counts live refusals in the shared runtime state and hands each loaded form's window the
 * converted reason.
 */
#include "runtime/SessionEndRefusal.h"

#include <string>

#include "runtime/internal/RuntimeState.h"
#include "text/TextConversion.h"

SessionEndRefusal::SessionEndRefusal(const AnsiText& reason) {
  RuntimeState& state = Runtime();
  ++state.sessionEndRefusals;
  const std::wstring wideReason = GbkToWideString(reason);
  for (const LoadedWindow* window : state.loaded)
    reasons.emplace_back(window->handle, wideReason.c_str());
}

SessionEndRefusal::~SessionEndRefusal() {
  // The count drops first; the reasons are destroyed after this body.
  --Runtime().sessionEndRefusals;
}
