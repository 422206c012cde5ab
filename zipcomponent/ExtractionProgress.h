#pragma once
// The ZIP component's event ExtractionProgress (event 1, one argument: the
// percentage of the archive's entries handled), raised through the host
// after every report of the extraction walk.

#include <cstdint>

class ArchiveExtractor;

// entriesDone / totalEntries in IEEE double precision, times 100.0, truncated
// toward zero; 0 when totalEntries is 0. Dividing first makes some values one
// below the integer quotient: 29 of 100 gives 28.999999999999996, so 28.
std::int32_t ExtractionPercentage(std::uint32_t entriesDone, std::uint32_t totalEntries);

// The extractor's progress handler. Raises the event for the extractor's
// component window (none: no event; window gone: no event) and asks the walk
// to stop when a handler was called, gave a value (hasReturnValue exactly 1)
// of 0, and the window still exists afterwards. When the handler destroyed
// the window, the extractor forgets it, so later reports raise nothing.
// After every report but the final one, LookAtQueueWhenDue (QueueLook.h):
// between entries as within one.
void RaiseExtractionProgress(std::uint32_t entriesDone, std::uint32_t totalEntries,
                             ArchiveExtractor& extractor);
