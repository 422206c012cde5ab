#include "archive/ArchiveExtractor.h"

#include <windows.h>

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "archive/ExtractionRecorder.h"
#include "archive/FileSystemPath.h"
#include "archive/MadeFolders.h"
#include "archive/TargetPath.h"
#include "archive/ZipReader.h"
#include "archive/ZipSignature.h"

namespace {

constexpr std::int32_t kCompleted = 1;
constexpr std::int32_t kFailed = 0;
constexpr std::int32_t kBadArguments = -1;

}  // namespace

void ArchiveExtractor::SetProgressHandler(ProgressHandler handler) {
  cancelRequested = 0;
  totalEntries = 0;
  entriesDone = 0;
  progressHandler = handler;
}

void ArchiveExtractor::RequestCancel() {
  cancelRequested = 1;
}

std::int32_t ArchiveExtractor::Extract(const AnsiText& archivePath, const AnsiText& destination) {
  const auto report = [this] {
    if (progressHandler != nullptr) {
      progressHandler(entriesDone, totalEntries, *this);
    }
  };

  std::optional<ExtractionRecorder> recording;
  std::wstring wideDestination;
  if (record != nullptr) {
    FileSystemPathOf(destination, wideDestination);
    recording.emplace(*record, wideDestination);
  }
  ExtractionRecorder* const recorder = recording ? &*recording : nullptr;
  ZipReader reader;
  if (tickHandler != nullptr) {
    reader.SetChunkHook({[](void* extractor) {
                           auto& self = *static_cast<ArchiveExtractor*>(extractor);
                           self.tickHandler(self);
                         },
                         this});
  }
  MadeFolders madeFolders;
  bool stoppedOnRequest = false;
  const auto failAt = [this](const AnsiText& path) {
    if (record != nullptr)
      record->failurePath = path;
    return kFailed;
  };
  const std::int32_t result = [&]() -> std::int32_t {
    if (archivePath.empty() || destination.empty() || !FileSystemPathExists(archivePath)) {
      return kBadArguments;
    }
    const bool destinationExisted = FileSystemPathExists(destination);
    if (!destinationExisted) {
      if (!FileSystemPathOf(destination, wideDestination) ||
          !madeFolders.Ensure(wideDestination, recorder)) {
        return failAt(destination);
      }
    }
    if (!LooksLikeZipArchive(archivePath) || !reader.Open(archivePath)) {
      return failAt(archivePath);
    }
    // Over an existing destination the recorder may move folders of the
    // archive's own aside whole; a new one holds none. A list that cannot
    // be read moves nothing.
    std::vector<ArchiveName> names;
    if (recorder != nullptr && destinationExisted && reader.ListEntryNames(names)) {
      recorder->KnowArchive(std::move(names));
    }
    // The data is inflated on a second core while this thread counts,
    // creates and writes; without a worker it is inflated here.
    reader.StartInflatingAhead();
    if (progressHandler != nullptr) {
      const std::int32_t counted = reader.CountEntries();
      if (counted < 0) {
        totalEntries = 0;
        return failAt(archivePath);
      }
      totalEntries = static_cast<std::uint32_t>(counted);
    }
    for (std::int32_t index = 0;; ++index) {
      ArchiveEntryInfo info;
      if (!reader.GetEntryInfo(index, info)) {
        // Only an index at or past the central directory's count is the end
        // of the archive. An entry that is listed but cannot be read fails,
        // or a damaged archive would pass for a whole one.
        const std::int32_t declared = reader.DirectoryEntryCount();
        return (declared >= 0 && index >= declared) ? kCompleted : failAt(archivePath);
      }
      const AnsiText entryName(info.entryName, strnlen(info.entryName, sizeof info.entryName));
      // The target is converted for the file system once, and every call
      // for this entry takes that form.
      AnsiText targetPath;
      std::wstring wideTargetPath;
      if (!MakeTargetPath(destination, entryName, targetPath, wideTargetPath)) {
        return failAt(entryName);
      }
      if ((info.attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        if (!madeFolders.EnsureEntryFolder(wideTargetPath, recorder)) {
          return failAt(targetPath);
        }
      } else {
        // The file is created writable; the product is left with normal
        // attributes (not the archive's, often read-only), which the reader
        // gives through the file's handle with its times once it is whole.
        if (!reader.ExtractEntry(index, wideTargetPath, FILE_ATTRIBUTE_NORMAL, recorder)) {
          return failAt(targetPath);
        }
      }
      entriesDone = static_cast<std::uint32_t>(index);
      report();
      if (cancelRequested != 0) {
        stoppedOnRequest = true;
        return kCompleted;
      }
    }
  }();
  // Read before the final report, whose handler makes calls of its own.
  if (result == kFailed && record != nullptr)
    record->failureError = GetLastError();

  if (stoppedOnRequest) {
    // A stop on request makes no final report and leaves the fields as the
    // last report saw them.
    reader.Close();
    return result;
  }
  entriesDone = totalEntries;
  report();
  cancelRequested = 0;
  totalEntries = 0;
  entriesDone = 0;
  progressHandler = nullptr;
  reader.Close();
  return result;
}
