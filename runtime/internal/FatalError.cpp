#include "runtime/internal/FatalError.h"

#include <windows.h>

#include <cstddef>

#include "text/TextConversion.h"

namespace {

// "运行时错误" (runtime error): the caption of the runtime's own message box.
constexpr char kFatalCaption[] = "\xD4\xCB\xD0\xD0\xCA\xB1\xB4\xED\xCE\xF3";

void (*registeredShutDown)() = nullptr;
bool inFatalError = false;

// GBK text into a zero-filled buffer without allocating. A text too long
// for it keeps whatever prefix the conversion wrote; the runtime's own
// messages are a few characters long.
template <std::size_t kUnits>
void GbkToFixedBuffer(const char* gbkText, wchar_t (&buffer)[kUnits]) {
  if (gbkText == nullptr)
    return;
  if (MultiByteToWideChar(kGbkCodePage, 0, gbkText, -1, buffer, static_cast<int>(kUnits)) == 0)
    buffer[kUnits - 1] = L'\0';
}

}  // namespace

void SetFatalErrorShutDown(void (*shutDown)()) {
  registeredShutDown = shutDown;
}

void FatalRuntimeError(const char* gbkMessage) {
  if (!inFatalError) {
    inFatalError = true;
    // A message box ends at once when the thread's queue holds a quit
    // message (the last window closed while a handler still ran, say), and
    // the user would never see why the program ended: it is taken out
    // first. The exit code stays -1 whatever the quit message carried.
    MSG quit;
    while (PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
    }
    // Converted into fixed buffers: when memory has run out, a conversion
    // that allocates would fail inside the new-handler that got us here and
    // end the program without the box.
    wchar_t message[256] = {};
    wchar_t caption[64] = {};
    GbkToFixedBuffer(gbkMessage, message);
    GbkToFixedBuffer(kFatalCaption, caption);
    MessageBoxW(nullptr, message, caption, MB_OK | MB_ICONERROR | MB_TASKMODAL);
    if (registeredShutDown != nullptr)
      registeredShutDown();
  }
  ExitProcess(static_cast<UINT>(-1));
}
