#include "zipcomponent/QueueLook.h"

#include <windows.h>

#include "extraction/ArchiveExtractor.h"
#include "zipcomponent/ZipComponentWindow.h"

namespace {

// The time of the last look; all on the GUI thread, nothing is locked.
DWORD lastLook = 0;

}  // namespace

void LookAtQueueWhenDue(ArchiveExtractor& extractor) {
  auto* window = static_cast<ZipComponentWindow*>(extractor.componentWindow);
  if (window == nullptr) {
    return;
  }
  // GetTickCount reads a counter the system keeps in shared memory: cheap
  // enough for every chunk and every entry.
  const DWORD now = GetTickCount();
  if (now - lastLook < kQueueLookInterval) {
    return;
  }
  lastLook = now;
  // The handle is kept: a sent message that destroys the form deletes the
  // window object with its window.
  const HWND handle = window->base.handle;
  MSG message;
  PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE);
  if (!IsWindow(handle)) {
    extractor.componentWindow = nullptr;
    return;
  }
  // WM_PAINT is no input: the form's invalid parts are painted now,
  // through the window procedures, without a message taken from the queue.
  RedrawWindow(GetAncestor(handle, GA_ROOT), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
}
