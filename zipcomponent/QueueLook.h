#pragma once
// The GUI thread's message queue looked at while the extraction runs, so
// that its window never looks hung. Windows marks a window "Not responding"
// (and offers to end the program) when its thread has not looked at its
// queue for 5 seconds; the walk holds the thread from the install button's
// click to the last entry, and one large entry takes far longer than that.

#include <cstdint>

class ArchiveExtractor;

// How often the queue is looked at, at most, in milliseconds of work.
inline constexpr std::uint32_t kQueueLookInterval = 100;

// The extractor's tick handler, also run after every progress event but the
// walk's final one: once kQueueLookInterval has passed since the last look,
// looks at the queue with PeekMessage and PM_NOREMOVE and paints what of the
// form's windows is invalid (the bar, the labels, a part uncovered), so the
// window shows the progress. Nothing posted is taken from the queue: input
// waits there, as it always has, until the install button's handler
// returns. Messages other threads send are answered, as at any look at the
// queue. Does nothing without a component window; a form destroyed
// meanwhile makes the extractor forget its window, as RaiseExtractionProgress
// does.
void LookAtQueueWhenDue(ArchiveExtractor& extractor);
