#pragma once
// One Extract call with a handler that records every report, for the
// extractor's and the hostile-archive tests.

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "extraction/ArchiveExtractor.h"

struct ProgressReport {
  std::uint32_t entriesDone;
  std::uint32_t totalEntries;

  bool operator==(const ProgressReport&) const = default;
};

inline void PrintTo(const ProgressReport& report, std::ostream* out) {
  *out << "(" << report.entriesDone << ", " << report.totalEntries << ")";
}

struct ExtractionRun {
  std::int32_t result = 2;  // not a result Extract gives
  std::vector<ProgressReport> reports{};
};

// What the recording handler writes to and when it asks for a stop.
struct ReportRecorder {
  std::vector<ProgressReport>* reports = nullptr;
  std::int64_t cancelAtReport = -1;  // position (from 0) of the report that calls RequestCancel
};

inline ReportRecorder activeRecorder;

inline void RecordReport(std::uint32_t entriesDone, std::uint32_t totalEntries,
                         ArchiveExtractor& extractor) {
  activeRecorder.reports->push_back({entriesDone, totalEntries});
  if (static_cast<std::int64_t>(activeRecorder.reports->size()) - 1 ==
      activeRecorder.cancelAtReport) {
    extractor.RequestCancel();
  }
}

// Runs Extract on a fresh extractor as ExtractArchive does: handler
// installed first.
inline ExtractionRun RunExtraction(const std::string& archivePath, const std::string& destination,
                                   std::int64_t cancelAtReport = -1) {
  ExtractionRun run;
  activeRecorder = {&run.reports, cancelAtReport};
  ArchiveExtractor extractor;
  extractor.SetProgressHandler(RecordReport);
  run.result = extractor.Extract(archivePath, destination);
  activeRecorder = {};
  return run;
}

// (0, n), (1, n), ..., (n-1, n), (n, n).
inline std::vector<ProgressReport> CompletedReports(std::uint32_t n) {
  std::vector<ProgressReport> reports;
  for (std::uint32_t i = 0; i < n; ++i) {
    reports.push_back({i, n});
  }
  reports.push_back({n, n});
  return reports;
}

// The entry at index k failed: (0, n), ..., (k-1, n), then (n, n).
inline std::vector<ProgressReport> FailedAtReports(std::uint32_t k, std::uint32_t n) {
  std::vector<ProgressReport> reports;
  for (std::uint32_t i = 0; i < k; ++i) {
    reports.push_back({i, n});
  }
  reports.push_back({n, n});
  return reports;
}
