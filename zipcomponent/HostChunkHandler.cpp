#include "zipcomponent/HostChunkHandler.h"

namespace {

// One GUI thread runs every operation of the component.
ChunkHandler current = nullptr;

}  // namespace

void SetHostChunkHandler(ChunkHandler handler) {
  current = handler;
}

ChunkHandler HostChunkHandler() {
  return current;
}
