#pragma once
// Outside the component protocol: the program that hosts the ZIP component
// hands it the record that its ExtractArchive runs fill (ExtractionRecord.h
// of extraction/), for as long as a LentRecord lives. The operation,
// its arguments, its answer and its events stay as they are; with no
// recording alive nothing is recorded and existing files are written over
// in place.

struct ExtractionRecord;

class LentRecord {
 public:
  // From now on every ExtractArchive run appends to record, which must
  // outlive this object.
  explicit LentRecord(ExtractionRecord& record);
  // The recording that was alive before this one applies again.
  ~LentRecord();
  LentRecord(const LentRecord&) = delete;
  LentRecord& operator=(const LentRecord&) = delete;

 private:
  ExtractionRecord* previous;
};

// The record of the recording alive now; nullptr when none.
ExtractionRecord* CurrentExtractionRecord();
