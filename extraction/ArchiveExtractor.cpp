#include "extraction/ArchiveExtractor.h"

#include <windows.h>

#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "archive/FileSystemPath.h"
#include "archive/ZipReader.h"
#include "archive/ZipSignature.h"
#include "extraction/EntryExtraction.h"
#include "extraction/RecordKeeper.h"
#include "extraction/MadeFolders.h"
#include "extraction/TargetPath.h"
#include "extraction/WriteBehind.h"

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
// data, and from here to the recorder and to the writer thread: the reader
// knows neither. The files handed to the writer wait in its ring, the one
// queue of the files behind, each with the target it fails at.
//
// An answer of the walk's steps: empty while the walk goes on, else what
// Extract answers.
class ArchiveExtractor::Walk {
 public:
  Walk(ArchiveExtractor& extractor, const AnsiText& archivePath, const AnsiText& destination);

  // The walk from the checks of its arguments to its last entry.
  std::int32_t Run();
  // After Run: the reports' end, the reader and the writer closed.
  std::int32_t Finish(std::int32_t result);

 private:
  using Answer = std::optional<std::int32_t>;

  Answer Prepare();
  // One entry of the walk: empty to go on with the next.
  Answer Step(std::int32_t index);
  // The end of the archive at `index` (no information there).
  std::int32_t End(std::int32_t index);
  // Hands file entry `index` to the writer: false, with nothing done but
  // journal lines, when it does not take it (WriteBehind.h, HandOver).
  bool HandOver(std::int32_t index, const ArchiveEntryInfo& info, const EntryTarget& target);
  // The entry written here, once every file handed over is settled.
  Answer WriteHere(std::int32_t index, const ArchiveEntryInfo& info, const EntryTarget& target);
  // The outcome of the oldest file handed over, waiting at most
  // milliseconds: false when none is pending or the time passed first.
  bool SettleOldest(DWORD milliseconds, std::int32_t& index, bool& whole, AnsiText& target);
  Answer Settle(bool all);
  Answer SettleAll();
  // Undoes every file handed over and not settled, newest first, as though
  // the walk had stopped before them. The last error stays.
  void Withdraw();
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
  // The writer of the files handed over (a file new in a folder the walk
  // made, with a record); after the reader, so that it stops before the
  // workers whose chunks it takes.
  std::unique_ptr<WriteBehind> writer;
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
  if (recorder && reader.InflatingWorkerOf(0) != nullptr) {
    auto started = std::make_unique<WriteBehind>();
    if (started->Start(writerHook))
      writer = std::move(started);
  }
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
  if (writer != nullptr && (info.attributes & FILE_ATTRIBUTE_DIRECTORY) == 0 &&
      HandOver(index, info, target))
    return Settle(false);
  return WriteHere(index, info, target);
}

bool ArchiveExtractor::Walk::HandOver(std::int32_t index, const ArchiveEntryInfo& info,
                                      const EntryTarget& target) {
  // Nothing encrypted: ExtractEntry refuses it before creating anything.
  if (writer->Full() || EndsInSeparator(target.wide) || reader.EntryEncrypted(index))
    return false;
  FileToWrite file;
  file.file = recorder->CreateInMadeFolder(target.wide, GENERIC_WRITE, 0, FILE_ATTRIBUTE_NORMAL,
                                           target.absolute);
  if (!file.file.Valid())
    return false;
  file.path = target.wide;
  file.target = target.path;
  file.source = reader.InflatingWorkerOf(index);
  file.entryIndex = index;
  file.end = EndOf(info, FinalAttributes(info.attributes, FILE_ATTRIBUTE_NORMAL));
  writer->HandOver(std::move(file));
  return true;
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

bool ArchiveExtractor::Walk::SettleOldest(DWORD milliseconds, std::int32_t& index, bool& whole,
                                          AnsiText& target) {
  if (writer == nullptr || writer->Pending() == 0 || writer->Oldest(milliseconds) == nullptr)
    return false;
  FileToWrite file = writer->Take();
  index = file.entryIndex;
  target = std::move(file.target);
  switch (file.outcome) {
    case WriteOutcome::kWhole:
      whole = true;
      break;
    case WriteOutcome::kNotServed: {
      // Read here through minizip, as ExtractEntry reads an entry no worker
      // hands out; the writer waits meanwhile.
      EntryFileFill fill{file.file.Get(), walkHook};
      const bool copied = reader.ReadEntryHere(file.entryIndex, fill.Sink());
      whole = FinishEntryFile(file.file, file.path, copied, fill.written, file.end);
      if (whole)
        writer->Resume();
      break;
    }
    case WriteOutcome::kWaiting:
    case WriteOutcome::kFailed:
      whole = false;
      SetLastError(file.error);
      break;
  }
  return true;
}

// Settles files handed over, oldest first: every one when `all`, else those
// the writer is done with and as many as keep it from being full. The first
// that did not end whole fails the walk there, and one after which a stop
// is asked stops it; either way the files handed over after it are undone,
// so the walk ends as though it had written every file itself.
ArchiveExtractor::Walk::Answer ArchiveExtractor::Walk::Settle(bool all) {
  while (writer != nullptr && writer->Pending() > 0) {
    const bool wait = all || writer->Full();
    const DWORD milliseconds = !wait ? 0 : extractor.tickHandler != nullptr ? kTickWait : INFINITE;
    std::int32_t index = 0;
    bool whole = false;
    AnsiText target;
    if (!SettleOldest(milliseconds, index, whole, target)) {
      if (!wait)
        return std::nullopt;
      if (extractor.tickHandler != nullptr)
        extractor.tickHandler(extractor);
      continue;
    }
    if (whole) {
      extractor.entriesDone = static_cast<std::uint32_t>(index);
      Report();
    }
    if (!whole || extractor.cancelRequested != 0) {
      Withdraw();
      if (!whole)
        return FailAt(target);
      stoppedOnRequest = true;
      return kCompleted;
    }
  }
  return std::nullopt;
}

// Before any other change, and before the walk ends: every file handed over
// settled, the caller's last error kept when all ended whole.
ArchiveExtractor::Walk::Answer ArchiveExtractor::Walk::SettleAll() {
  if (writer == nullptr || writer->Pending() == 0)
    return std::nullopt;
  const DWORD error = GetLastError();
  const Answer answer = Settle(true);
  if (!answer)
    SetLastError(error);
  return answer;
}

void ArchiveExtractor::Walk::Withdraw() {
  if (writer->Pending() == 0)
    return;
  const DWORD error = GetLastError();
  writer->Halt();
  while (writer->Pending() > 0) {
    FileToWrite file = writer->TakeNewest();
    file.file.Reset();
    recorder->ForgetNewFile(file.path);
  }
  SetLastError(error);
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
  writer.reset();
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
