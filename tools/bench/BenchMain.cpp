// bench ARCHIVE SCRATCH [--runs N] [--installer EXE]
//
// Times ExtractArchive through the component's host protocol into a fresh
// directory under SCRATCH, and the in-process floor (minizip inflating every
// entry into memory through one 16,384-byte buffer, nothing written, reading
// the archive through a Windows handle as the reader does). Prints
// the median of N runs of each and their ratio, the private memory before
// and at the peak of an extraction, and, given the installer, its size less
// the archive's. Figures only: it passes or fails nothing but its own setup.
#include <windows.h>
#include <psapi.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "tools/bench/InflateFloor.h"
#include "tools/bench/ReaderBreakdown.h"
#include "tools/unpack/ComponentSession.h"
#include "win/FindHandle.h"

namespace {

struct Options {
  const char* archivePath = nullptr;
  std::string scratch;
  int runs = 7;
  const char* installerPath = nullptr;
};

bool ParseOptions(int argc, char** argv, Options& options) {
  std::vector<const char*> positional;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc) {
      options.runs = std::atoi(argv[++i]);
    } else if (std::strcmp(argv[i], "--installer") == 0 && i + 1 < argc) {
      options.installerPath = argv[++i];
    } else {
      positional.push_back(argv[i]);
    }
  }
  if (positional.size() != 2 || options.runs < 1) {
    return false;
  }
  options.archivePath = positional[0];
  options.scratch = positional[1];
  return true;
}

double Seconds() {
  static LARGE_INTEGER frequency = [] {
    LARGE_INTEGER value;
    QueryPerformanceFrequency(&value);
    return value;
  }();
  LARGE_INTEGER now;
  QueryPerformanceCounter(&now);
  return static_cast<double>(now.QuadPart) / static_cast<double>(frequency.QuadPart);
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t middle = values.size() / 2;
  return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2.0;
}

PROCESS_MEMORY_COUNTERS_EX MemoryNow() {
  PROCESS_MEMORY_COUNTERS_EX counters{};
  counters.cb = sizeof(counters);
  GetProcessMemoryInfo(GetCurrentProcess(), reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&counters),
                       sizeof(counters));
  return counters;
}

// The process's private commit. Windows gives it as PrivateUsage (equal to
// PagefileUsage); Wine leaves PrivateUsage at 0 and fills PagefileUsage.
SIZE_T PrivateBytes(const PROCESS_MEMORY_COUNTERS_EX& counters) {
  return counters.PrivateUsage != 0 ? counters.PrivateUsage : counters.PagefileUsage;
}

void RemoveTree(const std::string& path) {
  const DWORD attributes = GetFileAttributesA(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    return;
  }
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
    SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    DeleteFileA(path.c_str());
    return;
  }
  WIN32_FIND_DATAA found{};
  {
    const FindHandle search(FindFirstFileA((path + "\\*").c_str(), &found));
    if (search) {
      do {
        const std::string name = found.cFileName;
        if (name != "." && name != "..") {
          RemoveTree(path + "\\" + name);
        }
      } while (FindNextFileA(search.Get(), &found));
    }
  }
  RemoveDirectoryA(path.c_str());
}

long long FileSize(const char* path) {
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (!GetFileAttributesExA(path, GetFileExInfoStandard, &data)) {
    return -1;
  }
  return (static_cast<long long>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

// The progress sink: counts events and samples the private memory at each,
// which is between two entries, when the extraction's buffers are in use.
struct ProgressWatch {
  bool sampleMemory = false;  // only in the memory run: the timed runs raise bare events
  int events = 0;
  int lastPercentage = -1;
  SIZE_T peakPrivate = 0;
};

void WatchProgress(std::int32_t percentage, void* context) {
  auto* watch = static_cast<ProgressWatch*>(context);
  ++watch->events;
  watch->lastPercentage = percentage;
  if (watch->sampleMemory) {
    watch->peakPrivate = std::max(watch->peakPrivate, PrivateBytes(MemoryNow()));
  }
}

double KiB(SIZE_T bytes) {
  return static_cast<double>(bytes) / 1024.0;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!ParseOptions(argc, argv, options)) {
    std::fprintf(stderr, "usage: bench ARCHIVE SCRATCH [--runs N] [--installer EXE]\n");
    return 2;
  }
  ProgressWatch watch;
  ComponentSession session(&WatchProgress, &watch);
  if (!session.Open()) {
    std::fprintf(stderr, "bench: the component window could not be created\n");
    return 2;
  }
  CreateDirectoryA(options.scratch.c_str(), nullptr);
  const long long archiveSize = FileSize(options.archivePath);
  std::printf("archive: %s, %lld bytes\n", options.archivePath, archiveSize);

  // Memory first, before the timed runs and the floor touch anything.
  const std::string memoryTarget = options.scratch + "\\memory";
  RemoveTree(memoryTarget);
  const PROCESS_MEMORY_COUNTERS_EX before = MemoryNow();
  watch = ProgressWatch{};
  watch.sampleMemory = true;
  watch.peakPrivate = PrivateBytes(before);
  const std::int32_t memoryResult = session.Extract(options.archivePath, memoryTarget.c_str());
  const PROCESS_MEMORY_COUNTERS_EX after = MemoryNow();
  RemoveTree(memoryTarget);
  if (memoryResult != 1 || watch.lastPercentage != 100) {
    std::fprintf(stderr, "bench: ExtractArchive answered %d (last event %d)\n",
                 static_cast<int>(memoryResult), watch.lastPercentage);
    return 1;
  }
  const int entries = watch.events - 1;
  watch.sampleMemory = false;

  std::vector<double> extractTimes;
  std::vector<double> floorTimes;
  std::vector<double> stdioFloorTimes;
  std::vector<double> writeFloorTimes;
  std::vector<double> countTimes, infoTimes, readerExtractTimes, attributeTimes;
  FloorRun floor;
  FloorRun stdioFloor;
  for (int run = 0; run < options.runs; ++run) {
    const std::string target = options.scratch + "\\run" + std::to_string(run);
    RemoveTree(target);
    const double start = Seconds();
    const std::int32_t result = session.Extract(options.archivePath, target.c_str());
    extractTimes.push_back(Seconds() - start);
    RemoveTree(target);
    if (result != 1) {
      std::fprintf(stderr, "bench: ExtractArchive answered %d in run %d\n",
                   static_cast<int>(result), run);
      return 1;
    }
    const double floorStart = Seconds();
    floor = InflateEveryEntry(options.archivePath, FloorInput::Handle);
    floorTimes.push_back(Seconds() - floorStart);
    const double stdioStart = Seconds();
    stdioFloor = InflateEveryEntry(options.archivePath, FloorInput::Stdio);
    stdioFloorTimes.push_back(Seconds() - stdioStart);
    const std::string writeTarget = options.scratch + "\\write" + std::to_string(run);
    RemoveTree(writeTarget);
    CreateDirectoryA(writeTarget.c_str(), nullptr);
    const double writeStart = Seconds();
    InflateEveryEntry(options.archivePath, FloorInput::Handle, writeTarget.c_str());
    writeFloorTimes.push_back(Seconds() - writeStart);
    RemoveTree(writeTarget);
    const std::string readerTarget = options.scratch + "\\reader" + std::to_string(run);
    RemoveTree(readerTarget);
    const ReaderBreakdown breakdown = MeasureReader(options.archivePath, readerTarget);
    RemoveTree(readerTarget);
    countTimes.push_back(breakdown.countSeconds);
    infoTimes.push_back(breakdown.infoWalkSeconds);
    readerExtractTimes.push_back(breakdown.extractSeconds);
    attributeTimes.push_back(breakdown.attributesSeconds);
    if (!floor.ok || !stdioFloor.ok) {
      std::fprintf(stderr, "bench: the floor could not read every entry\n");
      return 1;
    }
  }
  RemoveDirectoryA(options.scratch.c_str());

  const double extractMedian = Median(extractTimes);
  const double floorMedian = Median(floorTimes);
  std::printf("entries: %d (floor saw %u, %llu bytes uncompressed)\n", entries, floor.entries,
              static_cast<unsigned long long>(floor.bytesOut));
  std::printf("runs: %d each\n", options.runs);
  std::printf("ExtractArchive median: %.2f ms\n", extractMedian * 1000.0);
  std::printf("floor median: %.2f ms\n", floorMedian * 1000.0);
  std::printf("ratio ExtractArchive / floor: %.3f (target 1.10)\n", extractMedian / floorMedian);
  std::printf("floor: one ReadFile per minizip read on a handle, as the reader reads: %llu reads\n",
              static_cast<unsigned long long>(floor.reads));
  std::printf("floor through minizip's own stdio functions instead: %.2f ms (ratio %.3f)\n",
              Median(stdioFloorTimes) * 1000.0, extractMedian / Median(stdioFloorTimes));
  std::printf("floor plus one plain file per entry written: %.2f ms\n",
              Median(writeFloorTimes) * 1000.0);
  std::printf(
      "reader alone: Open+CountEntries %.2f ms; a GetEntryInfo walk %.2f ms; "
      "GetEntryInfo+ExtractEntry of every entry %.2f ms; SetFileAttributesA on every "
      "file %.2f ms\n",
      Median(countTimes) * 1000.0, Median(infoTimes) * 1000.0, Median(readerExtractTimes) * 1000.0,
      Median(attributeTimes) * 1000.0);
  std::printf("private memory before extraction: %.0f KiB\n", KiB(PrivateBytes(before)));
  std::printf(
      "private memory at the peak of the extraction, sampled at every event: %.0f KiB "
      "(growth %.0f KiB)\n",
      KiB(watch.peakPrivate), KiB(watch.peakPrivate - PrivateBytes(before)));
  std::printf(
      "private memory after extraction: %.0f KiB; process peak so far: %.0f KiB "
      "(growth %.0f KiB)\n",
      KiB(PrivateBytes(after)), KiB(after.PeakPagefileUsage),
      KiB(after.PeakPagefileUsage - before.PeakPagefileUsage));
  if (options.installerPath != nullptr) {
    const long long installerSize = FileSize(options.installerPath);
    std::printf("installer: %lld bytes, less the archive: %lld bytes\n", installerSize,
                installerSize - archiveSize);
  }
  std::printf("ExtractArchive runs ms:");
  for (double t : extractTimes) {
    std::printf(" %.2f", t * 1000.0);
  }
  std::printf("\nfloor runs ms:");
  for (double t : floorTimes) {
    std::printf(" %.2f", t * 1000.0);
  }
  std::printf("\n");
  return 0;
}
