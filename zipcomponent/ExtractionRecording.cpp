#include "zipcomponent/ExtractionRecording.h"

namespace {

// One GUI thread runs every operation of the component.
ExtractionRecord* current = nullptr;

}  // namespace

ExtractionRecording::ExtractionRecording(ExtractionRecord& record) : previous(current) {
  current = &record;
}

ExtractionRecording::~ExtractionRecording() {
  current = previous;
}

ExtractionRecord* CurrentExtractionRecord() {
  return current;
}
