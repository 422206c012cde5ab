#include "zipcomponent/ExtractArchive.h"

#include "extraction/ArchiveExtractor.h"
#include "zipcomponent/ExtractionProgress.h"
#include "zipcomponent/LentRecord.h"
#include "zipcomponent/HostChunkHandler.h"
#include "zipcomponent/HostLink.h"
#include "zipcomponent/QueueLook.h"
#include "zipcomponent/ZipComponentWindow.h"

namespace {

// A text cell carries the text's address in its first word; null is an
// absent argument.
const char* TextOf(const ArgumentCell& cell) {
  return reinterpret_cast<const char*>(cell.value[0]);
}

}  // namespace

void __stdcall ExtractArchive(ArgumentCell* result, std::int32_t /*argumentCount*/,
                              const ArgumentCell* arguments) {
  const ArgumentCell& control = arguments[0];
  ArchiveExtractor extractor;
  extractor.componentWindow = reinterpret_cast<ZipComponentWindow*>(
      HostNotify(kFindControlObject, control.value[0], control.value[1]));
  const char* archivePath = TextOf(arguments[1]);
  const char* destination = TextOf(arguments[2]);
  std::int32_t answer = -1;
  if (archivePath != nullptr && destination != nullptr) {
    extractor.SetProgressHandler(&RaiseExtractionProgress);
    extractor.tickHandler = &LookAtQueueWhenDue;
    extractor.chunkHandler = HostChunkHandler();
    extractor.record = CurrentExtractionRecord();
    answer = extractor.Extract(AnsiText(archivePath), AnsiText(destination));
  }
  result->value[0] = static_cast<std::uint32_t>(answer);
}
