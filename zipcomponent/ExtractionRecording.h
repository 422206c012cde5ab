#pragma once
// Outside the component protocol: the program that hosts the ZIP component
// hands it the record that its ExtractArchive runs fill (ExtractionRecord.h
// of archive/), for as long as an ExtractionRecording lives. The operation,
// its arguments, its answer and its events stay as they are; with no
// recording alive nothing is recorded and existing files are written over
// in place.

struct ExtractionRecord;

class ExtractionRecording {
 public:
  // From now on every ExtractArchive run appends to record, which must
  // outlive this object.
  explicit ExtractionRecording(ExtractionRecord& record);
  // The recording that was alive before this one applies again.
  ~ExtractionRecording();
  ExtractionRecording(const ExtractionRecording&) = delete;
  ExtractionRecording& operator=(const ExtractionRecording&) = delete;

 private:
  ExtractionRecord* previous;
};

// The record of the recording alive now; nullptr when none.
ExtractionRecord* CurrentExtractionRecord();
