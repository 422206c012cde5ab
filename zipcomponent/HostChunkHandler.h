#pragma once
// Outside the component protocol, for the host's test switches
// (app/PausePoints.h): a chunk handler (archive/ArchiveExtractor.h) that
// every ExtractArchive run from then on gives its extractor, called after
// each chunk of file data on the thread that writes it. The operation, its
// arguments, its answer and its events stay as they are. None until set.

#include "extraction/ArchiveExtractor.h"

// handler: nullptr for none. Set on the GUI thread, between operations.
void SetHostChunkHandler(ChunkHandler handler);

// The handler set last; nullptr when none.
ChunkHandler HostChunkHandler();
