#include "extraction/ArchiveExtractor.h"

#include <windows.h>

#include <cstring>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "archive/FileSystemPath.h"
#include "archive/ZipReader.h"
#include "archive/ZipSignature.h"
#include "extraction/EntryExtraction.h"
#include "extraction/FilesBehind.h"
#include "extraction/RecordKeeper.h"
#include "extraction/MadeFolders.h"
#include "extraction/TargetPath.h"

namespace {

constexpr std::int32_t kCompleted = 1;
constexpr std::int32_t kFailed = 0;
constexpr std::int32_t kBadArguments = -1;
// While it waits for the writer, the walk calls the tick handler this often.
constexpr DWORD kTickWait = 10;

// A chunk written on the walk's thread is a tick as well; the writer's are not.
void WalkChunkWritten(void* extractor) {
  auto& self = *static_cast<ArchiveExtractor*>(extractor);
  if (self.chunkHandler != nullptr)
    self.chunkHandler(self);
  if (self.tickHandler != nullptr)
    self.tickHandler(self);
}

void WriterChunkWritten(void* extractor) {
  auto& self = *static_cast<ArchiveExtractor*>(extractor);
  self.chunkHandler(self);
}

// By entry index, the file entries whose files the recorder expects to keep
// (RecordKeeper::ExpectsToKeep), with what it found (an empty path for the
// others); empty when it expects none.
std::vector<ExpectedFile> ExpectedKept(const TargetRoot& root,
                                       const std::vector<ArchiveName>& names,
                                       RecordKeeper& recorder) {
  std::vector<ExpectedFile> kept(names.size());
  bool any = false;
  for (std::size_t index = 0; index < names.size(); ++index) {
    EntryTarget target;
    if (!names[index].directory && MakeTargetPath(root, names[index].name, target) &&
        recorder.ExpectsToKeep(target.wide, {names[index].size, names[index].crc32},
                               target.absolute, kept[index]))
      any = true;
  }
  if (!any)
    kept.clear();
  return kept;
}

}  // namespace

// Control goes from here to the reader for each entry's information and
// data, and from here to the record keeper and to the files behind, the
// writer thread's one queue (FilesBehind.h): the reader knows neither.
class ArchiveExtractor::Walk {
 public:
  Walk(ArchiveExtractor& extractor, const AnsiText& archivePath, const AnsiText& destination);

  // The walk from the checks of its arguments to its last entry.
  std::int32_t Run();
  // After Run: the reports' end, the reader and the writer closed.
  std::int32_t Finish(std::int32_t result);

 private:
  // An answer of the walk's steps: empty while the walk goes on, else what
  // Extract answers.
  using Answer = std::optional<std::int32_t>;

  Answer Prepare();
  // One entry of the walk: empty to go on with the next.
  Answer Step(std::int32_t index);
  // The end of the archive at `index` (no information there).
  std::int32_t End(std::int32_t index);
  // The entry written here, once every file handed over is settled.
  Answer WriteHere(std::int32_t index, const ArchiveEntryInfo& info, const EntryTarget& target);
  Answer Settle(bool all);
  Answer SettleAll();
  // The entry done: reported, and the walk stopped when that is asked.
  Answer Done(std::int32_t index);
  std::int32_t FailAt(const AnsiText& path);
  void Report();

  ArchiveExtractor& extractor;
  const AnsiText& archivePath;
  const AnsiText& destination;
  std::wstring wideDestination;
  // The destination converted and resolved once, for every entry's target.
  TargetRoot root;
  // Appends to the extractor's record; none without one.
  std::optional<RecordKeeper> recorder;
  ZipReader reader;
  // The files handed to the writer (a file new in a folder the walk made,
  // with a record); after the reader, so that the writer stops before the
  // workers whose chunks it takes.
  FilesBehind behind;
  ChunkHook walkHook;
  ChunkHook writerHook;
  MadeFolders madeFolders;
  // By entry index, the files the recorder expects to keep (ExpectedKept);
  // empty when it expects none.
  std::vector<ExpectedFile> expected;
  bool stoppedOnRequest = false;
};

ArchiveExtractor::Walk::Walk(ArchiveExtractor& extractor, const AnsiText& archivePath,
                             const AnsiText& destination)
    : extractor(extractor), archivePath(archivePath), destination(destination) {
  if (extractor.record != nullptr) {
    FileSystemPathOf(destination, wideDestination);
    recorder.emplace(*extractor.record, wideDestination);
  }
  if (extractor.tickHandler != nullptr || extractor.chunkHandler != nullptr)
    walkHook = {&WalkChunkWritten, &extractor};
  if (extractor.chunkHandler != nullptr)
    writerHook = {&WriterChunkWritten, &extractor};
}

void ArchiveExtractor::Walk::Report() {
  if (extractor.progressHandler != nullptr)
    extractor.progressHandler(extractor.entriesDone, extractor.totalEntries, extractor);
}

std::int32_t ArchiveExtractor::Walk::FailAt(const AnsiText& path) {
  if (extractor.record != nullptr)
    extractor.record->failurePath = path;
  return kFailed;
}

ArchiveExtractor::Walk::Answer ArchiveExtractor::Walk::Prepare() {
  if (archivePath.empty() || destination.empty() || !FileSystemPathExists(archivePath))
    return kBadArguments;
  RecordKeeper* const recording = recorder ? &*recorder : nullptr;
  const bool destinationExisted = FileSystemPathExists(destination);
  if (!destinationExisted && (!FileSystemPathOf(destination, wideDestination) ||
                              !madeFolders.Ensure(wideDestination, recording)))
    return FailAt(destination);
  if (!LooksLikeZipArchive(archivePath) || !reader.Open(archivePath))
    return FailAt(archivePath);
  root = MakeTargetRoot(destination);
  // Over an existing destination the recorder may move folders of the
  // archive's own aside whole; a new one holds none. A list that cannot be
  // read moves nothing. A repair moves nothing whole: every file is looked
  // at where it is.
  std::vector<ArchiveName> names;
  std::vector<bool> passOver;
  if (recorder && destinationExisted && reader.ListEntryNames(names)) {
    if (!extractor.record->installedBefore.empty())
      expected = ExpectedKept(root, names, *recorder);
    for (const ExpectedFile& file : expected)
      passOver.push_back(!file.key.empty());
    if (!extractor.record->repair)
      recorder->KnowArchive(std::move(names));
  }
  // The data is inflated on a second core while this thread counts,
  // creates and writes; without a worker it is inflated here. What the
  // walk expects to keep is not inflated.
  // With a record, a file new in a folder the walk made is created here and
  // handed to the writer, which writes and ends it while this thread
  // creates the next ones; every other entry waits until the files handed
  // over are settled, so that nothing else is changed before an earlier
  // file is known whole. The writer takes only what a worker inflates.
  reader.StartInflatingAhead(std::move(passOver));
  if (recorder && reader.InflatingWorkerOf(0) != nullptr)
    behind.Start(writerHook);
  if (extractor.progressHandler != nullptr) {
    const std::int32_t counted = reader.CountEntries();
    if (counted < 0) {
      extractor.totalEntries = 0;
      return FailAt(archivePath);
    }
    extractor.totalEntries = static_cast<std::uint32_t>(counted);
  }
  return std::nullopt;
}

std::int32_t ArchiveExtractor::Walk::Run() {
  if (const Answer prepared = Prepare())
    return *prepared;
  for (std::int32_t index = 0;; ++index) {
    if (const Answer answer = Step(index))
      return *answer;
  }
}

std::int32_t ArchiveExtractor::Walk::End(std::int32_t index) {
  if (const Answer settled = SettleAll())
    return *settled;
  // Only an index at or past the central directory's count is the end of
  // the archive. An entry that is listed but cannot be read fails, or a
  // damaged archive would pass for a whole one.
  const std::int32_t declared = reader.DirectoryEntryCount();
  return (declared >= 0 && index >= declared) ? kCompleted : FailAt(archivePath);
}

ArchiveExtractor::Walk::Answer ArchiveExtractor::Walk::Step(std::int32_t index) {
  // An entry expected to be kept is looked at by its central record alone:
  // its local header and data are not read unless it is written after all.
  if (static_cast<std::size_t>(index) < expected.size() &&
      !expected[static_cast<std::size_t>(index)].key.empty()) {
    if (const Answer settled = SettleAll())
      return settled;
    if (recorder->KeepExpected(expected[static_cast<std::size_t>(index)]))
      return Done(index);
  }
  ArchiveEntryInfo info;
  if (!reader.GetEntryInfo(index, info))
    return End(index);
  const AnsiText entryName(info.entryName, strnlen(info.entryName, sizeof info.entryName));
  // The target is converted and resolved once, below the root resolved
  // once, and every call for this entry takes those forms.
  EntryTarget target;
  if (!MakeTargetPath(root, entryName, target)) {
    if (const Answer settled = SettleAll())
      return settled;
    return FailAt(entryName);
  }
  // A file already right is kept as it is and reported as one written;
  // looking at its folders may change them (a folder moved aside whole), so
  // what was handed over is settled first.
  std::uint32_t crc = 0;
  if (recorder && (info.attributes & FILE_ATTRIBUTE_DIRECTORY) == 0 &&
      reader.GetEntryCrc32(index, crc) &&
      recorder->MayKeep(target.wide, {info.uncompressedSize, crc}, target.absolute)) {
    if (const Answer settled = SettleAll())
      return settled;
    if (recorder->KeepIfRight(target.wide, {info.uncompressedSize, crc}, target.absolute))
      return Done(index);
  }
  if (behind.Started() && (info.attributes & FILE_ATTRIBUTE_DIRECTORY) == 0 &&
      behind.HandOver(reader, index, info, target, *recorder))
    return Settle(false);
  return WriteHere(index, info, target);
}

ArchiveExtractor::Walk::Answer ArchiveExtractor::Walk::WriteHere(std::int32_t index,
                                                                 const ArchiveEntryInfo& info,
                                                                 const EntryTarget& target) {
  if (const Answer settled = SettleAll())
    return settled;
  RecordKeeper* const recording = recorder ? &*recorder : nullptr;
  // A file is created writable; the product is left with normal attributes
  // (not the archive's, often read-only), which ExtractEntry gives through
  // the file's handle with its times once it is whole.
  if ((info.attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    if (!madeFolders.EnsureEntryFolder(target.wide, recording))
      return FailAt(target.path);
  } else if (!ExtractEntry(reader, index, target, FILE_ATTRIBUTE_NORMAL, recording, walkHook)) {
    return FailAt(target.path);
  }
  return Done(index);
}

ArchiveExtractor::Walk::Answer ArchiveExtractor::Walk::Done(std::int32_t index) {
  extractor.entriesDone = static_cast<std::uint32_t>(index);
  Report();
  if (extractor.cancelRequested != 0) {
    stoppedOnRequest = true;
    return kCompleted;
  }
  return std::nullopt;
}

// Settles files handed over, oldest first: every one when `all`, else those
// the writer is done with and as many as keep it from being full. The first
// that did not end whole fails the walk there, and one after which a stop
// is asked stops it; either way the files handed over after it are undone,
// so the walk ends as though it had written every file itself.
ArchiveExtractor::Walk::Answer ArchiveExtractor::Walk::Settle(bool all) {
  while (behind.Pending() > 0) {
    const bool wait = all || behind.Full();
    const DWORD milliseconds = !wait ? 0 : extractor.tickHandler != nullptr ? kTickWait : INFINITE;
    SettledFile settled;
    if (!behind.SettleOldest(reader, walkHook, milliseconds, settled)) {
      if (!wait)
        return std::nullopt;
      if (extractor.tickHandler != nullptr)
        extractor.tickHandler(extractor);
      continue;
    }
    if (settled.whole) {
      extractor.entriesDone = static_cast<std::uint32_t>(settled.entryIndex);
      Report();
    }
    if (!settled.whole || extractor.cancelRequested != 0) {
      behind.Withdraw(*recorder);
      if (!settled.whole)
        return FailAt(settled.target);
      stoppedOnRequest = true;
      return kCompleted;
    }
  }
  return std::nullopt;
}

// Before any other change, and before the walk ends: every file handed over
// settled, the caller's last error kept when all ended whole.
ArchiveExtractor::Walk::Answer ArchiveExtractor::Walk::SettleAll() {
  if (behind.Pending() == 0)
    return std::nullopt;
  const DWORD error = GetLastError();
  const Answer answer = Settle(true);
  if (!answer)
    SetLastError(error);
  return answer;
}

std::int32_t ArchiveExtractor::Walk::Finish(std::int32_t result) {
  // Read before the final report, whose handler makes calls of its own.
  if (result == kFailed && extractor.record != nullptr)
    extractor.record->failureError = GetLastError();
  // A stop on request makes no final report and leaves the fields as the
  // last report saw them.
  if (!stoppedOnRequest) {
    extractor.entriesDone = extractor.totalEntries;
    Report();
    extractor.cancelRequested = 0;
    extractor.totalEntries = 0;
    extractor.entriesDone = 0;
    extractor.progressHandler = nullptr;
  }
  behind.Stop();
  reader.Close();
  return result;
}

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
  Walk walk(*this, archivePath, destination);
  return walk.Finish(walk.Run());
}
