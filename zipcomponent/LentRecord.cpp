#include "zipcomponent/LentRecord.h"

namespace {

// One GUI thread runs every operation of the component.
ExtractionRecord* current = nullptr;

}  // namespace

LentRecord::LentRecord(ExtractionRecord& record) : previous(current) {
  current = &record;
}

LentRecord::~LentRecord() {
  current = previous;
}

ExtractionRecord* CurrentExtractionRecord() {
  return current;
}
