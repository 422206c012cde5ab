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
// While it waits for the writer, the walk calls the tick handler this often.
constexpr DWORD kTickWait = 10;

// By entry index, the file entries whose files the recorder expects to keep
// (ExtractionRecorder::ExpectsToKeep); empty when it expects none.
std::vector<bool> ExpectedKept(const AnsiText& destination, const std::vector<ArchiveName>& names,
                               ExtractionRecorder& recorder) {
  std::vector<bool> kept(names.size(), false);
  bool any = false;
  for (std::size_t index = 0; index < names.size(); ++index) {
    AnsiText targetPath;
    std::wstring wideTargetPath;
    if (!names[index].directory &&
        MakeTargetPath(destination, names[index].name, targetPath, wideTargetPath) &&
        recorder.ExpectsToKeep(wideTargetPath, {names[index].size, names[index].crc32})) {
      kept[index] = true;
      any = true;
    }
  }
  if (!any)
    kept.clear();
  return kept;
}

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
  // A chunk written on this thread is a tick as well; the writer's are not.
  if (tickHandler != nullptr || chunkHandler != nullptr) {
    reader.SetChunkHook({[](void* extractor) {
                           auto& self = *static_cast<ArchiveExtractor*>(extractor);
                           if (self.chunkHandler != nullptr)
                             self.chunkHandler(self);
                           if (self.tickHandler != nullptr)
                             self.tickHandler(self);
                         },
                         this});
  }
  const ChunkHook writerHook =
      chunkHandler == nullptr ? ChunkHook{}
                              : ChunkHook{[](void* extractor) {
                                            auto& self = *static_cast<ArchiveExtractor*>(extractor);
                                            self.chunkHandler(self);
                                          },
                                          this};
  MadeFolders madeFolders;
  bool stoppedOnRequest = false;
  const auto failAt = [this](const AnsiText& path) {
    if (record != nullptr)
      record->failurePath = path;
    return kFailed;
  };
  // The targets of the files handed to the reader's writer, oldest first
  // (a few: the writer keeps no more than WriteBehind.h's bound).
  std::vector<AnsiText> behindTargets;
  // Settles files handed over, oldest first: every one when `all`, else
  // those the writer is done with and as many as keep it from being full.
  // The first that did not end whole fails the walk there, and one after
  // which a stop is asked stops it; either way the files handed over after
  // it are undone, so the walk ends as though it had written every file
  // itself. Empty: the walk goes on.
  const auto settle = [&](bool all) -> std::optional<std::int32_t> {
    while (reader.FilesBehind() > 0) {
      const bool wait = all || reader.WriterFull();
      std::int32_t index = 0;
      bool whole = false;
      if (!reader.SettleWritten(!wait                    ? 0
                                : tickHandler != nullptr ? kTickWait
                                                         : INFINITE,
                                index, whole)) {
        if (!wait)
          return std::nullopt;
        if (tickHandler != nullptr)
          tickHandler(*this);
        continue;
      }
      const AnsiText target = std::move(behindTargets.front());
      behindTargets.erase(behindTargets.begin());
      if (whole) {
        entriesDone = static_cast<std::uint32_t>(index);
        report();
      }
      if (!whole || cancelRequested != 0) {
        reader.WithdrawWritten(*recorder);
        behindTargets.clear();
        if (!whole)
          return failAt(target);
        stoppedOnRequest = true;
        return kCompleted;
      }
    }
    return std::nullopt;
  };
  // Before any other change, and before the walk ends: every file handed
  // over settled, the caller's last error kept when all ended whole.
  const auto settleAll = [&]() -> std::optional<std::int32_t> {
    if (reader.FilesBehind() == 0)
      return std::nullopt;
    const DWORD error = GetLastError();
    const std::optional<std::int32_t> answer = settle(true);
    if (!answer)
      SetLastError(error);
    return answer;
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
    // A repair moves nothing whole: every file is looked at where it is.
    std::vector<ArchiveName> names;
    std::vector<bool> expectedKept;
    if (recorder != nullptr && destinationExisted && reader.ListEntryNames(names)) {
      if (!record->installedBefore.empty())
        expectedKept = ExpectedKept(destination, names, *recorder);
      if (!record->repair)
        recorder->KnowArchive(std::move(names));
    }
    // The data is inflated on a second core while this thread counts,
    // creates and writes; without a worker it is inflated here. What the
    // walk expects to keep is not inflated.
    reader.StartInflatingAhead(std::move(expectedKept));
    // With a record, a file new in a folder the walk made is created here
    // and handed to the reader's writer, which writes and ends it while this
    // thread creates the next ones; every other entry waits until the files
    // handed over are settled, so that nothing else is changed before an
    // earlier file is known whole.
    const bool writingBehind = recorder != nullptr && reader.StartWritingBehind(writerHook);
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
        if (const auto settled = settleAll())
          return *settled;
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
        if (const auto settled = settleAll())
          return *settled;
        return failAt(entryName);
      }
      // A file already right is kept as it is and reported as one written;
      // looking at its folders may change them (a folder moved aside
      // whole), so what was handed over is settled first.
      std::uint32_t crc = 0;
      if (recorder != nullptr && (info.attributes & FILE_ATTRIBUTE_DIRECTORY) == 0 &&
          reader.GetEntryCrc32(index, crc) &&
          recorder->MayKeep(wideTargetPath, {info.uncompressedSize, crc})) {
        if (const auto settled = settleAll())
          return *settled;
        if (recorder->KeepIfRight(wideTargetPath, {info.uncompressedSize, crc})) {
          entriesDone = static_cast<std::uint32_t>(index);
          report();
          if (cancelRequested != 0) {
            stoppedOnRequest = true;
            return kCompleted;
          }
          continue;
        }
      }
      if (writingBehind && (info.attributes & FILE_ATTRIBUTE_DIRECTORY) == 0 &&
          reader.HandOverEntry(index, wideTargetPath, FILE_ATTRIBUTE_NORMAL, *recorder)) {
        behindTargets.push_back(std::move(targetPath));
        if (const auto settled = settle(false))
          return *settled;
        continue;
      }
      if (const auto settled = settleAll())
        return *settled;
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
