#pragma once
// Named points at which an installation can be held, so that the end-to-end
// tests can end the process there (TerminateProcess, as the task manager
// does), or look at it while it is held, at a chosen moment rather than a
// timed one. Off unless the environment variable NORVANE_PAUSE_AT names a
// point; then the run that reaches it creates the file NORVANE_PAUSE_SIGNAL
// names (to tell the test) and waits there until the process is ended or
// the test deletes that file, whereupon it goes on. Without a signal file
// (none named, or it cannot be created) it waits until the process is
// ended. A point is held on the thread that reaches it: a chunk written
// behind holds the writer thread while the walk's thread waits for it,
// looking at the window's queue as it does for a slow disk.
//
// Points: "entry-N" at the walk's progress report of N entries done (made
// after the entry of index N, so between two entries), "chunk-N" after
// the N-th 16 KB of file data the walk has written (inside a file larger
// than N chunks when the file begins before), "registration" between
// writing the uninstaller and the record, "undo-N" after the N-th file an
// undo put back or deleted, "aside-N" after the N-th folder the walk moved
// aside whole (its new folder made), "moving-N" after the journal line of
// the N-th move aside (an M or R line) and before its rename, "moved-N"
// after the N-th rename and before the new file or folder of that name is
// made. The window's installation has the chunk points only (its progress
// reports are the ZIP component's).

#include <cstdint>

struct StepHook;
struct ExtractionRecord;
class ArchiveExtractor;

// True when NORVANE_PAUSE_AT names any point.
bool PausePointsAsked();

// Holds the process when `point` followed by "-" and count (count > 0), or
// `point` alone (count 0), is the asked point.
void PauseIfAskedAt(const char* point, std::uint32_t count = 0);

// The hooks that count the walk's entries and chunks, its folders moved
// aside and the undo's steps into the points above; on an extractor or undo only when
// PausePointsAsked().
void CountWalkPoints(ArchiveExtractor& extractor);
StepHook UndoPausePoints();
// The same for the folders the walk moves aside whole ("aside-N").
StepHook FolderMovePausePoints();
// The same for the renames of the moves aside (record.movedHook), and the
// count of their journal lines, which the journal's writer calls after each.
void CountMovePoints(ExtractionRecord& record);
void PauseAfterMoveLine();

// The chunk points on the ZIP component's walks (zipcomponent/
// HostChunkHandler.h) from now on; nothing unless PausePointsAsked().
void CountComponentWalkPoints();
