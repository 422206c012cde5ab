#pragma once
// How an installation ends once its unpacking is over, on every road (the
// install button, an unattended run): kept, or undone before the failure is
// shown, so that a failed installation leaves the destination as it was.

#include <cstdint>

struct ExtractionRecord;

// extractionAnswer: ExtractArchive's answer; record: what that extraction
// did in the destination. With the answer 1 the installation is kept: the
// originals of the files it replaced, moved aside meanwhile, are deleted
// (CommitExtraction). Any other answer undoes it (UndoExtraction): its
// files and emptied folders removed, every replaced file back as it was.
// True when kept.
bool SettleInstallation(std::int32_t extractionAnswer, const ExtractionRecord& record);
