// bench ARCHIVE SCRATCH [--runs N] [--installer EXE]
//
// Times the install step as the installer takes it, in this one process:
// the archive copy written from the program image in one write (ArchiveBytes
// when ARCHIVE is the build's product archive), reopened, held and read back
// against the image as the installer checks it, then ExtractArchive through
// the component's host protocol over that copy into a fresh directory under
// SCRATCH, recording what it does and kept as the installer keeps it. Then
// the same with no record (what the record costs a first installation), and
// a reinstallation over the tree just made, with its record (each file
// moved aside, the copies deleted at the end) against writing over every
// file in place. Beside it, in the same runs, the floors: minizip and zlib
// inflating every entry through one 16,384-byte buffer, reading the archive
// through a Windows handle as the reader does, with every chunk written by
// one WriteFile into a new file per entry (the floor with writes) and
// without writing. Prints the median of N runs of each and their ratios, the
// reader's breakdown, the private memory and the threads before and at the
// peak of an extraction (recorded, as the installer runs it), and, given the installer, its size,
// the uninstaller's it carries, and its size less the archive and the uninstaller. Figures only: it
// passes or fails nothing but its own setup.
#include <windows.h>
#include <psapi.h>
#include <tlhelp32.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/steps/ArchiveCopy.h"
#include "app/steps/InstallationJournal.h"
#include "app/steps/InstallationSettlement.h"
#include "extraction/ExtractionRecord.h"
#include "payload/UninstallerBytes.h"
#include "runtime/RuntimeServices.h"
#include "tools/bench/ImageArchive.h"
#include "tools/bench/InflateFloor.h"
#include "tools/bench/ReaderBreakdown.h"
#include "tools/unpack/ComponentSession.h"
#include "win/FindHandle.h"
#include "zipcomponent/LentRecord.h"

namespace {

struct Options {
  const char* archivePath = nullptr;
  std::string scratch;
  int runs = 7;
  const char* installerPath = nullptr;
  bool journalOnly = false;  // --journal-only: the journal's cost alone
};

bool ParseOptions(int argc, char** argv, Options& options) {
  std::vector<const char*> positional;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc) {
      options.runs = std::atoi(argv[++i]);
    } else if (std::strcmp(argv[i], "--installer") == 0 && i + 1 < argc) {
      options.installerPath = argv[++i];
    } else if (std::strcmp(argv[i], "--journal-only") == 0) {
      options.journalOnly = true;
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

// The threads this process has now, counted in a snapshot of the system's.
int ThreadsNow() {
  const UniqueHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0));
  if (!snapshot.Valid()) {
    return -1;
  }
  THREADENTRY32 thread{};
  thread.dwSize = sizeof thread;
  int count = 0;
  for (BOOL more = Thread32First(snapshot.Get(), &thread); more;
       more = Thread32Next(snapshot.Get(), &thread)) {
    count += thread.th32OwnerProcessID == GetCurrentProcessId() ? 1 : 0;
  }
  return count;
}

// The progress sink: counts events and samples the private memory and the
// process's threads at each, which is between two entries, when the
// extraction's buffers and workers are in use.
struct ProgressWatch {
  bool sampleMemory = false;  // only in the memory run: the timed runs raise bare events
  int events = 0;
  int lastPercentage = -1;
  SIZE_T peakPrivate = 0;
  int peakThreads = 0;
};

void WatchProgress(std::int32_t percentage, void* context) {
  auto* watch = static_cast<ProgressWatch*>(context);
  ++watch->events;
  watch->lastPercentage = percentage;
  if (watch->sampleMemory) {
    watch->peakPrivate = std::max(watch->peakPrivate, PrivateBytes(MemoryNow()));
    watch->peakThreads = std::max(watch->peakThreads, ThreadsNow());
  }
}

double Ms(const std::vector<double>& times) {
  return Median(times) * 1000.0;
}

// ExtractArchive as the installer runs it: its journal started (unless
// journal is false), with a record, then, completed, registered (the
// uninstaller, the record file and the Apps entry written) and kept (the
// moved-aside originals deleted, the journal removed), or undone.
std::int32_t RecordedExtract(ComponentSession& session, const char* archivePath,
                             const char* destination, bool journal = true) {
  ExtractionRecord record;
  if (journal && !StartInstallationJournal(destination, record))
    return 0;
  std::int32_t result;
  {
    const LentRecord recording(record);
    result = session.Extract(archivePath, destination);
  }
  SettleInstallation(result, destination, record);
  return result;
}

// The journal's cost: a first installation into a new folder and a
// reinstallation over its tree, each with the journal and without, in
// alternating order; medians of `runs`. False when a run failed.
bool MeasureJournal(ComponentSession& session, const std::string& copyPath,
                    const std::string& scratch, int runs) {
  std::vector<double> times[2][2];  // [reinstallation][journal]
  for (int run = 0; run < runs; ++run) {
    for (int turn = 0; turn < 2; ++turn) {
      const bool journal = (run + turn) % 2 == 0;
      const std::string target = scratch + "\\journal" + std::to_string(run);
      RemoveTree(target);
      for (int reinstall = 0; reinstall < 2; ++reinstall) {
        const double start = Seconds();
        const std::int32_t result =
            RecordedExtract(session, copyPath.c_str(), target.c_str(), journal);
        times[reinstall][journal ? 1 : 0].push_back(Seconds() - start);
        if (result != 1) {
          std::fprintf(stderr, "bench: the journal run %d failed\n", run);
          return false;
        }
      }
      RemoveTree(target);
    }
  }
  const char* names[2] = {"first installation into a new folder",
                          "reinstallation over its tree (every file moved aside)"};
  for (int reinstall = 0; reinstall < 2; ++reinstall) {
    std::printf(
        "journal: %s: with the journal %.2f ms, without %.2f ms (ratio journal on / off %.3f; "
        "target at most 1.03)\n",
        names[reinstall], Ms(times[reinstall][1]), Ms(times[reinstall][0]),
        Median(times[reinstall][1]) / Median(times[reinstall][0]));
  }
  return true;
}

double KiB(SIZE_T bytes) {
  return static_cast<double>(bytes) / 1024.0;
}

void PrintRuns(const char* name, const std::vector<double>& times) {
  std::printf("%s runs ms:", name);
  for (double t : times) {
    std::printf(" %.2f", t * 1000.0);
  }
  std::printf("\n");
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!ParseOptions(argc, argv, options)) {
    std::fprintf(stderr,
                 "usage: bench ARCHIVE SCRATCH [--runs N] [--installer EXE] [--journal-only]\n");
    return 2;
  }
  ProgressWatch watch;
  ComponentSession session(&WatchProgress, &watch);
  if (!session.Open()) {
    std::fprintf(stderr, "bench: the component window could not be created\n");
    return 2;
  }
  CreateDirectoryA(options.scratch.c_str(), nullptr);
  const ImageArchive image = LoadImageArchive(options.archivePath);
  if (image.bytes == nullptr) {
    std::fprintf(stderr, "bench: cannot read %s\n", options.archivePath);
    return 2;
  }
  std::printf("archive: %s, %lu bytes, %s\n", options.archivePath,
              static_cast<unsigned long>(image.length),
              image.fromImage ? "written from this program's image (ArchiveBytes)"
                              : "read into memory once, then written from there");
  // The installer's copy: one file in the temporary directory, rewritten at
  // every install step; every run and every floor reads it.
  const std::string copyPath = options.scratch + "\\Norvane.zip";
  if (!WriteBytesToFile(copyPath, image.bytes, image.length)) {
    std::fprintf(stderr, "bench: cannot write %s\n", copyPath.c_str());
    return 2;
  }

  if (options.journalOnly) {
    const bool measured = MeasureJournal(session, copyPath, options.scratch, options.runs);
    DeleteFileA(copyPath.c_str());
    RemoveDirectoryA(options.scratch.c_str());
    return measured ? 0 : 1;
  }

  // Memory first, before the timed runs and the floor touch anything.
  const std::string memoryTarget = options.scratch + "\\memory";
  RemoveTree(memoryTarget);
  const PROCESS_MEMORY_COUNTERS_EX before = MemoryNow();
  const int threadsBefore = ThreadsNow();
  watch = ProgressWatch{};
  watch.sampleMemory = true;
  watch.peakPrivate = PrivateBytes(before);
  // Recorded, as the installer runs it: the record, and the writer thread
  // that only a recorded walk starts, count too.
  ExtractionRecord memoryRecord;
  std::int32_t memoryResult = 0;
  {
    const LentRecord recording(memoryRecord);
    memoryResult = session.Extract(copyPath.c_str(), memoryTarget.c_str());
  }
  const PROCESS_MEMORY_COUNTERS_EX after = MemoryNow();
  RemoveTree(memoryTarget);
  if (memoryResult != 1 || watch.lastPercentage != 100) {
    std::fprintf(stderr, "bench: ExtractArchive answered %d (last event %d)\n",
                 static_cast<int>(memoryResult), watch.lastPercentage);
    return 1;
  }
  const int entries = watch.events - 1;
  watch.sampleMemory = false;

  std::vector<double> writeTimes, checkTimes, extractTimes, installTimes;
  std::vector<double> unrecordedTimes, inPlaceTimes, reinstallTimes;
  std::vector<double> floorTimes, stdioFloorTimes, writeFloorTimes;
  std::vector<double> countTimes, infoTimes, countWalkTimes, readerExtractTimes;
  std::vector<double> attributeTimes, parentTimes, openCloseTimes, typeTimes, timeTimes, basicTimes;
  int breakdownFiles = 0;
  FloorRun floor;
  FloorRun stdioFloor;
  FloorRun writeFloor;
  for (int run = 0; run < options.runs; ++run) {
    const std::string target = options.scratch + "\\run" + std::to_string(run);
    RemoveTree(target);
    const double writeStart = Seconds();
    const bool written = WriteBytesToFile(copyPath, image.bytes, image.length);
    const double checkStart = Seconds();
    UniqueHandle held = HoldCheckedCopy(copyPath, image.bytes, image.length);
    const bool checked = held.Valid();
    const double extractStart = Seconds();
    std::int32_t result = RecordedExtract(session, copyPath.c_str(), target.c_str());
    const double extractEnd = Seconds();
    held.Reset();
    writeTimes.push_back(checkStart - writeStart);
    checkTimes.push_back(extractStart - checkStart);
    extractTimes.push_back(extractEnd - extractStart);
    installTimes.push_back(extractEnd - writeStart);
    // Over the tree just made: every file written over in place, then the
    // reinstallation settled as an installation is (the folders moved aside
    // whole, the files beside them moved aside and their copies deleted,
    // the trees left to the leftover finisher it starts).
    const double inPlaceStart = Seconds();
    result = result == 1 ? session.Extract(copyPath.c_str(), target.c_str()) : result;
    const double reinstallStart = Seconds();
    result = result == 1 ? RecordedExtract(session, copyPath.c_str(), target.c_str()) : result;
    const double reinstallEnd = Seconds();
    inPlaceTimes.push_back(reinstallStart - inPlaceStart);
    reinstallTimes.push_back(reinstallEnd - reinstallStart);
    RemoveTree(target);
    const double unrecordedStart = Seconds();
    result = result == 1 ? session.Extract(copyPath.c_str(), target.c_str()) : result;
    unrecordedTimes.push_back(Seconds() - unrecordedStart);
    RemoveTree(target);
    if (!written || !checked || result != 1) {
      std::fprintf(stderr,
                   "bench: the install step failed in run %d (write %d, check %d, result %d)\n",
                   run, written ? 1 : 0, checked ? 1 : 0, static_cast<int>(result));
      return 1;
    }

    const std::string writeTarget = options.scratch + "\\write" + std::to_string(run);
    RemoveTree(writeTarget);
    CreateDirectoryA(writeTarget.c_str(), nullptr);
    const double writeFloorStart = Seconds();
    writeFloor = InflateEveryEntry(copyPath.c_str(), FloorInput::Handle, writeTarget.c_str());
    writeFloorTimes.push_back(Seconds() - writeFloorStart);
    RemoveTree(writeTarget);

    const double floorStart = Seconds();
    floor = InflateEveryEntry(copyPath.c_str(), FloorInput::Handle);
    floorTimes.push_back(Seconds() - floorStart);
    const double stdioStart = Seconds();
    stdioFloor = InflateEveryEntry(copyPath.c_str(), FloorInput::Stdio);
    stdioFloorTimes.push_back(Seconds() - stdioStart);

    const std::string readerTarget = options.scratch + "\\reader" + std::to_string(run);
    RemoveTree(readerTarget);
    const ReaderBreakdown breakdown = MeasureReader(copyPath, readerTarget);
    RemoveTree(readerTarget);
    countTimes.push_back(breakdown.countSeconds);
    infoTimes.push_back(breakdown.infoWalkSeconds);
    countWalkTimes.push_back(breakdown.countAndWalkSeconds);
    readerExtractTimes.push_back(breakdown.extractSeconds);
    attributeTimes.push_back(breakdown.attributesSeconds);
    parentTimes.push_back(breakdown.existingParentSeconds);
    openCloseTimes.push_back(breakdown.openCloseSeconds);
    typeTimes.push_back(breakdown.fileTypeSeconds);
    timeTimes.push_back(breakdown.fileTimeSeconds);
    basicTimes.push_back(breakdown.basicInfoSeconds);
    breakdownFiles = breakdown.files;
    if (!floor.ok || !stdioFloor.ok || !writeFloor.ok || !breakdown.ok) {
      std::fprintf(stderr, "bench: a floor or the reader breakdown could not read every entry\n");
      return 1;
    }
  }
  if (!MeasureJournal(session, copyPath, options.scratch, options.runs))
    return 1;
  DeleteFileA(copyPath.c_str());
  RemoveDirectoryA(options.scratch.c_str());

  const double extractMedian = Median(extractTimes);
  std::printf("entries: %d (floor saw %u, %llu bytes uncompressed)\n", entries, floor.entries,
              static_cast<unsigned long long>(floor.bytesOut));
  std::printf("runs: %d each\n", options.runs);
  std::printf(
      "install step median: %.2f ms (archive copy written in one write %.2f ms, reopened, held "
      "and read back against the image %.2f ms, then ExtractArchive)\n",
      Ms(installTimes), Ms(writeTimes), Ms(checkTimes));
  std::printf("ExtractArchive median (recorded and kept, as the installer runs it): %.2f ms\n",
              extractMedian * 1000.0);
  std::printf("ExtractArchive with no record median: %.2f ms (ratio recorded / not %.3f)\n",
              Ms(unrecordedTimes), extractMedian / Median(unrecordedTimes));
  std::printf(
      "reinstallation over that tree: recorded (each file moved aside, the copies deleted) "
      "%.2f ms, written over in place %.2f ms (ratio %.3f)\n",
      Ms(reinstallTimes), Ms(inPlaceTimes), Median(reinstallTimes) / Median(inPlaceTimes));
  std::printf("floor with writes median: %.2f ms (one WriteFile per chunk, a new file per entry)\n",
              Ms(writeFloorTimes));
  std::printf(
      "ratio ExtractArchive / floor with writes (the floor on one thread): %.3f (target 0.85)\n",
      extractMedian / Median(writeFloorTimes));
  std::printf("floor median (inflate only, nothing written): %.2f ms\n", Ms(floorTimes));
  std::printf("ratio ExtractArchive / floor: %.3f\n", extractMedian / Median(floorTimes));
  std::printf(
      "floor: the reader's file functions on a handle: %llu minizip reads, served by %llu "
      "ReadFile calls\n",
      static_cast<unsigned long long>(floor.reads),
      static_cast<unsigned long long>(floor.fileReads));
  std::printf("floor through minizip's own stdio functions instead: %.2f ms (ratio %.3f)\n",
              Ms(stdioFloorTimes), extractMedian / Median(stdioFloorTimes));
  std::printf(
      "reader alone: Open+CountEntries %.2f ms; a GetEntryInfo walk %.2f ms; CountEntries then "
      "the walk %.2f ms; GetEntryInfo+ExtractEntry of every entry %.2f ms\n",
      Ms(countTimes), Ms(infoTimes), Ms(countWalkTimes), Ms(readerExtractTimes));
  std::printf(
      "file calls on %d extracted files, in all: SetFileAttributesA by path %.2f ms; "
      "CreateDirectoryA on the existing parent %.2f ms; CreateFileA+CloseHandle %.2f ms; "
      "GetFileType %.2f ms; SetFileTime %.2f ms; SetFileInformationByHandle (times and "
      "attributes) %.2f ms\n",
      breakdownFiles, Ms(attributeTimes), Ms(parentTimes), Ms(openCloseTimes), Ms(typeTimes),
      Ms(timeTimes), Ms(basicTimes));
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
  std::printf(
      "extraction peak: private memory %.0f KiB over the %.0f KiB before (bound 16384); threads "
      "%d, %d before it (the extraction's workers: %d)\n",
      KiB(watch.peakPrivate - PrivateBytes(before)), KiB(PrivateBytes(before)), watch.peakThreads,
      threadsBefore, watch.peakThreads - threadsBefore);
  if (options.installerPath != nullptr) {
    const long long installerSize = FileSize(options.installerPath);
    const long long uninstallerSize = UninstallerBytes.length;
    std::printf(
        "installer: %lld bytes; the uninstaller it carries: %lld bytes; the installer less the "
        "archive and the uninstaller: %lld bytes (target under 262144)\n",
        installerSize, uninstallerSize,
        installerSize - static_cast<long long>(image.length) - uninstallerSize);
  }
  PrintRuns("ExtractArchive", extractTimes);
  PrintRuns("floor with writes", writeFloorTimes);
  return 0;
}
