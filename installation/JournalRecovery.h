#pragma once
// What a journal of the third form (JournalFile.h) named in lines that were
// lost (a machine switched off before they reached the disk), found by its
// run's tag: the run renamed every original it moved aside to the path
// followed by the suffix of the tag plus that path's attempt, and the
// attempt is the number of the path's moves taken back by N lines that
// survive (the journal is flushed before each attempt after the first). So
// a listing of the product folder's tree finds each of them, and a name of
// that form at any other attempt (a file of the user's that bears the run's
// tag by chance: the move tried the next tag) is not taken.
//
// What is not found so is not the run's by proof: a file whose F line was
// lost, or a folder whose D line was, stays as it is (the next run handles
// it as any existing file or folder). The new folder made in the place of a
// folder moved aside whole is named by the move itself (its path), which a
// take-over treats as the run's (app/InstallationJournal.h): an empty one
// may go, so that its original can be put back.

#include "installation/JournalFile.h"

// Adds to journal, whose paths are in the spelling of its product folder's
// listing (JournalIdentity.h's RespelledFor), each move of its run found by
// its tag that no M or R line names: a file to movedAside, a folder to
// foldersMovedAside.
// Nothing is listed through a link or inside a moved-aside folder. A
// journal without a tag (the first forms) is left as it is.
void RecoverMovesByTag(Journal& journal);
