#pragma once
// The ZIP component's operation as the host calls it.

#include <cstdint>

#include "protocol/HostProtocol.h"

// Cells: 0 the control reference (windowId, controlId), 1 the archive path
// text, 2 the destination text; argumentCount is not read. Looks the
// component window up with FindControlObject, then answers -1 without any
// report when a text address is null, else what ArchiveExtractor::Extract
// answers (1, 0 or -1) with RaiseExtractionProgress as its progress handler
// and LookAtQueueWhenDue as its tick handler.
// The result goes into the first 4 bytes of *result. The extractor fills
// the record of the LentRecord alive, if any.
void __stdcall ExtractArchive(ArgumentCell* result, std::int32_t argumentCount,
                              const ArgumentCell* arguments);
