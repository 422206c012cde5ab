#include "zipcomponent/ExtractionProgress.h"

#include <windows.h>

#include <float.h>

#include "extraction/ArchiveExtractor.h"
#include "protocol/HostProtocol.h"
#include "protocol/ZipKind.h"
#include "zipcomponent/HostLink.h"
#include "zipcomponent/QueueLook.h"
#include "zipcomponent/ZipComponentWindow.h"

namespace {

// The x87 unit of a 32-bit build may compute with a 64-bit mantissa, and a
// quotient rounded first to that and then to double can differ from the
// double quotient. With the precision control at 53 bits every operation
// rounds once, to double. The volatile operands keep the arithmetic between
// the two control-word changes. (An SSE build ignores the precision control
// and computes in double anyway.)
class DoublePrecisionScope {
 public:
  DoublePrecisionScope() {
    _controlfp_s(&saved, 0, 0);
    unsigned int ignored = 0;
    _controlfp_s(&ignored, _PC_53, _MCW_PC);
  }
  ~DoublePrecisionScope() {
    unsigned int ignored = 0;
    _controlfp_s(&ignored, saved & _MCW_PC, _MCW_PC);
  }
  DoublePrecisionScope(const DoublePrecisionScope&) = delete;
  DoublePrecisionScope& operator=(const DoublePrecisionScope&) = delete;

 private:
  unsigned int saved = 0;
};

}  // namespace

std::int32_t ExtractionPercentage(std::uint32_t entriesDone, std::uint32_t totalEntries) {
  if (totalEntries == 0) {
    return 0;
  }
  volatile double done = static_cast<double>(entriesDone);
  volatile double total = static_cast<double>(totalEntries);
  volatile double percentage = 0.0;
  {
    DoublePrecisionScope precision;
    volatile double quotient = done / total;
    percentage = quotient * 100.0;
  }
  return static_cast<std::int32_t>(percentage);
}

void RaiseExtractionProgress(std::uint32_t entriesDone, std::uint32_t totalEntries,
                             ArchiveExtractor& extractor) {
  auto* window = static_cast<ZipComponentWindow*>(extractor.componentWindow);
  if (window == nullptr) {
    return;
  }
  ControlEventRecord record{};
  record.windowId = window->windowId;
  record.controlId = window->controlId;
  record.eventIndex = kExtractionProgressEvent;
  record.argumentCount = kExtractionProgressArgumentCount;
  record.argumentValues[0] = ExtractionPercentage(entriesDone, totalEntries);
  record.hasReturnValue = 0;
  record.returnValue = 0;
  // The handle is kept here: a handler that destroys the form deletes the
  // window object with its window.
  const HWND handle = window->base.handle;
  if (!IsWindow(handle)) {
    return;
  }
  const std::int32_t answer =
      HostNotify(kRaiseControlEvent, reinterpret_cast<std::uint32_t>(&record), 0);
  if (!IsWindow(handle)) {
    extractor.componentWindow = nullptr;
    return;
  }
  if (answer != 0 && record.hasReturnValue == 1 && record.returnValue == 0) {
    extractor.RequestCancel();
  }
  // Not after the walk's final report (entriesDone == totalEntries): the
  // walk ends with it, and the install handler's own answer, page 2 or the
  // failure box, follows at once. Until that answer the thread answers no
  // other thread, so whoever waits for it to answer again on page 2 sees the
  // installation's end, not a failed one's last report.
  if (entriesDone < totalEntries) {
    LookAtQueueWhenDue(extractor);
  }
}
