#include "archive/ZipReader.h"

#include <unzip.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <utility>
#include <vector>

#include "archive/EntryTimes.h"
#include "archive/FileSystemPath.h"
#include "archive/HandleFileFunctions.h"
#include "archive/InflateAhead.h"
#include "win/ProcessorCount.h"

namespace {

// An entry read here streams through one buffer of this size, one chunk
// per read; the worker's chunks are as large.
constexpr unsigned kChunkSize = kInflatedChunkSize;
constexpr std::uint16_t kEncryptedFlag = 0x0001;  // general-purpose bit 0
// CountEntries keeps the records of at most this many entries (about 300 KB)
// for the walk that follows it; entries past it are read again there.
constexpr std::size_t kCountedRecordLimit = 1024;
// At most this many workers inflate ahead, one core each beside the walk's:
// more would wait for the walk, which writes every entry itself.
constexpr std::int32_t kMostInflatingWorkers = 3;

// One worker per core this process may run on beside the walk's, within
// kMostInflatingWorkers, and one on a single core (reading and inflating
// still overlap the walk's waits for the file system). The process's
// affinity names its cores (a machine's count would overcommit a process
// kept to a few); the system's count stands in when it cannot be read.
std::int32_t InflatingWorkerCount() {
  const auto cores = static_cast<std::int32_t>(ProcessorCountOfProcess());
  return std::clamp(cores - 1, 1, kMostInflatingWorkers);
}

// External attributes to a FILE_ATTRIBUTE_* mask, whatever made the archive:
// the low half as DOS attributes, the high half as a Unix mode (0x40000000
// its directory type, 0x00800000 its owner-write bit).
std::uint32_t AttributesFromExternal(std::uint32_t external) {
  std::uint32_t attributes = FILE_ATTRIBUTE_NORMAL;
  if ((external & 0x10) != 0 || (external & 0x40000000) != 0) {
    attributes = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_NORMAL;
  }
  if ((external & 0x20) != 0) {
    attributes |= FILE_ATTRIBUTE_ARCHIVE;
  }
  if ((external & 0x2) != 0) {
    attributes |= FILE_ATTRIBUTE_HIDDEN;
  }
  if ((external & 0x00800000) == 0 || (external & 0x1) != 0) {
    attributes |= FILE_ATTRIBUTE_READONLY;
  }
  if ((external & 0x4) != 0) {
    attributes |= FILE_ATTRIBUTE_SYSTEM;
  }
  return attributes;
}

// An entry's record with the general-purpose flags of its central record.
struct EntryRecord {
  ArchiveEntryInfo info;
  std::uint32_t flags;
  std::uint32_t crc32;  // of the entry's data, from the central directory
};

}  // namespace

struct ZipReader::State {
  HandleFileFunctions file;
  unzFile archive = nullptr;
  std::int32_t entryCount = 0;    // entries the central directory declares
  std::int32_t position = 0;      // entry minizip is on; -1 when it lost its place
  bool entryOpen = false;         // an entry's data is open (unzOpenCurrentFile)
  std::int32_t cachedIndex = -1;  // index of `cached`, -1 when none
  ArchiveEntryInfo cached{};
  std::uint32_t cachedFlags = 0;  // general-purpose flags of the cached entry
  std::uint32_t cachedCrc = 0;    // CRC-32 of the cached entry's data
  // The records CountEntries produced, by index from 0: GetEntryInfo answers
  // them without reading the central record, the local header and its extra
  // field a second time. The archive cannot change while it is open (no
  // write sharing), so they stay true until Close.
  std::vector<EntryRecord> counted;
  std::wstring widePath;  // the archive's, as Open converted it
  // The data inflated ahead by workers (StartInflatingAhead), entry i by
  // ahead[i % aheadCount]; none: the entries are read here.
  // The entries the workers pass by (StartInflatingAhead); before ahead,
  // so that it outlives them.
  std::vector<bool> passOver;
  std::unique_ptr<InflateAhead[]> ahead;
  std::int32_t aheadCount = 0;
  std::uint8_t buffer[kChunkSize];

  void CloseEntry() {
    if (entryOpen) {
      unzCloseCurrentFile(archive);
      entryOpen = false;
    }
  }

  // Moves minizip to entry `index`, forward from the current entry; an
  // earlier index (or a lost place) rewinds to the first entry.
  bool Seek(std::int32_t index) {
    if (position < 0 || index < position) {
      position = -1;
      if (unzGoToFirstFile(archive) != UNZ_OK) {
        return false;
      }
      position = 0;
    }
    while (position < index) {
      if (unzGoToNextFile(archive) != UNZ_OK) {
        position = -1;
        return false;
      }
      ++position;
    }
    return true;
  }

  // The current entry's data read here, chunk by chunk, into sink; false
  // on a read or CRC-32 failure and a chunk the sink refused.
  bool CopyEntryData(const ChunkSink& sink) {
    bool failed = unzOpenCurrentFile(archive) != UNZ_OK;
    entryOpen = !failed;
    while (!failed) {
      const int got = unzReadCurrentFile(archive, buffer, kChunkSize);
      if (got <= 0) {
        failed = got < 0;
        break;
      }
      if (!sink.take(sink.context, buffer, static_cast<DWORD>(got))) {
        failed = true;
        break;
      }
      ChunkPassed(sink);
    }
    // minizip checks the CRC-32 only once the declared size was read whole, so
    // a short entry is caught by its count.
    if (entryOpen) {
      if (unzCloseCurrentFile(archive) == UNZ_CRCERROR && !failed) {
        SetLastError(ERROR_CRC);
        failed = true;
      }
      entryOpen = false;
    }
    return !failed;
  }
};

ZipReader::ZipReader() = default;

ZipReader::~ZipReader() {
  Close();
}

bool ZipReader::Open(const AnsiText& archivePath) {
  Close();
  std::wstring widePath;
  if (!FileSystemPathOf(archivePath, widePath)) {
    return false;
  }
  auto opened = std::make_unique<State>();
  opened->file.handle =
      UniqueHandle(CreateFileW(widePath.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                               OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!opened->file.handle.Valid()) {
    return false;
  }
  // minizip takes the handle through the open function and closes it through
  // the close function, also when it finds no end record. It never opens a
  // file by the name it is given: the open function ignores it and hands out
  // the handle opened above by the wide path.
  zlib_filefunc64_def functions = HandleFileFunctionTable(opened->file);
  opened->archive = unzOpen2_64(archivePath.c_str(), &functions);
  unz_global_info64 global{};
  if (opened->archive != nullptr && unzGetGlobalInfo64(opened->archive, &global) != UNZ_OK) {
    unzClose(opened->archive);
    opened->archive = nullptr;
  }
  if (opened->archive == nullptr) {
    return false;
  }
  opened->widePath = std::move(widePath);
  opened->entryCount = global.number_entry > static_cast<ZPOS64_T>(INT_MAX)
                           ? INT_MAX
                           : static_cast<std::int32_t>(global.number_entry);
  state = std::move(opened);
  return true;
}

bool ZipReader::GetEntryCrc32(std::int32_t index, std::uint32_t& crc32) {
  ArchiveEntryInfo info;
  if (!GetEntryInfo(index, info))
    return false;
  crc32 = state->cachedCrc;
  return true;
}

std::int32_t ZipReader::DirectoryEntryCount() const {
  return state != nullptr ? state->entryCount : -1;
}

bool ZipReader::GetEntryInfo(std::int32_t index, ArchiveEntryInfo& info) {
  if (state == nullptr || index < 0 || index >= state->entryCount) {
    return false;
  }
  state->CloseEntry();
  if (index == state->cachedIndex) {
    info = state->cached;
    return true;
  }
  if (static_cast<std::size_t>(index) < state->counted.size()) {
    const EntryRecord& record = state->counted[static_cast<std::size_t>(index)];
    state->cached = record.info;
    state->cachedIndex = index;
    state->cachedFlags = record.flags;
    state->cachedCrc = record.crc32;
    info = record.info;
    return true;
  }
  if (!state->Seek(index)) {
    return false;
  }

  // minizip terminates the name only when it is shorter than the buffer; a
  // name that fills it arrives cut and unterminated, so its stored length
  // decides. A zero byte inside the name would cut it short as well.
  char name[sizeof info.entryName];
  unz_file_info central{};
  if (unzGetCurrentFileInfo(state->archive, &central, name, sizeof name, nullptr, 0, nullptr, 0) !=
          UNZ_OK ||
      central.size_filename >= sizeof name ||
      std::memchr(name, 0, central.size_filename) != nullptr) {
    return false;
  }
  // unzOpenCurrentFile checks the local header against the central record
  // but lets method 12 through (and would then hand out its raw bytes).
  if (central.compression_method != 0 && central.compression_method != Z_DEFLATED) {
    return false;
  }
  if (unzOpenCurrentFile(state->archive) != UNZ_OK) {
    return false;
  }
  state->entryOpen = true;
  const int extraLength = unzGetLocalExtrafield(state->archive, nullptr, 0);
  if (extraLength < 0) {
    state->CloseEntry();
    return false;
  }
  ByteBlock localExtra(static_cast<std::size_t>(extraLength));
  if (extraLength > 0 && unzGetLocalExtrafield(state->archive, localExtra.data(),
                                               static_cast<unsigned>(extraLength)) != extraLength) {
    state->CloseEntry();
    return false;
  }
  state->CloseEntry();

  ArchiveEntryInfo record{};
  record.entryIndex = index;
  std::memcpy(record.entryName, name, central.size_filename);
  record.entryName[central.size_filename] = '\0';
  record.attributes = AttributesFromExternal(static_cast<std::uint32_t>(central.external_fa));
  const EntryTimes times = ReadEntryTimes(static_cast<std::uint32_t>(central.dosDate), localExtra);
  record.lastAccessTime = times.lastAccessTime;
  record.creationTime = times.creationTime;
  record.lastWriteTime = times.lastWriteTime;
  record.compressedSize = static_cast<std::uint32_t>(central.compressed_size);
  record.uncompressedSize = static_cast<std::uint32_t>(central.uncompressed_size);

  state->cached = record;
  state->cachedIndex = index;
  state->cachedFlags = static_cast<std::uint32_t>(central.flag);
  state->cachedCrc = static_cast<std::uint32_t>(central.crc);
  info = record;
  return true;
}

bool ZipReader::ListEntryNames(std::vector<ArchiveName>& names) {
  names.clear();
  if (state == nullptr) {
    return false;
  }
  state->CloseEntry();
  // minizip's place moves here: the next Seek starts again from the first.
  state->position = -1;
  names.reserve(static_cast<std::size_t>(state->entryCount));
  char name[sizeof ArchiveEntryInfo{}.entryName];
  for (int status = unzGoToFirstFile(state->archive); status != UNZ_END_OF_LIST_OF_FILE;
       status = unzGoToNextFile(state->archive)) {
    unz_file_info central{};
    if (status != UNZ_OK ||
        unzGetCurrentFileInfo(state->archive, &central, name, sizeof name, nullptr, 0, nullptr,
                              0) != UNZ_OK ||
        central.size_filename >= sizeof name) {
      names.clear();
      return false;
    }
    const AnsiText stored(name, central.size_filename);
    const bool directory =
        (AttributesFromExternal(static_cast<std::uint32_t>(central.external_fa)) &
         FILE_ATTRIBUTE_DIRECTORY) != 0 ||
        (!stored.empty() && stored.back() == '/');
    names.push_back(
        {stored, directory, central.uncompressed_size, static_cast<std::uint32_t>(central.crc)});
  }
  return true;
}

std::int32_t ZipReader::CountEntries() {
  if (state == nullptr) {
    return -1;
  }
  std::int32_t count = 0;
  ArchiveEntryInfo info;
  std::vector<EntryRecord> counted;
  counted.reserve(std::min(static_cast<std::size_t>(state->entryCount), kCountedRecordLimit));
  while (GetEntryInfo(count, info)) {
    if (counted.size() < kCountedRecordLimit) {
      counted.push_back({info, state->cachedFlags, state->cachedCrc});
    }
    ++count;
  }
  state->counted = std::move(counted);
  return count;
}

bool ZipReader::LocateEntry(std::int32_t index, ArchiveEntryInfo& info) {
  return GetEntryInfo(index, info) && state->Seek(index);
}

bool ZipReader::EntryEncrypted(std::int32_t index) {
  ArchiveEntryInfo info;
  return GetEntryInfo(index, info) && (state->cachedFlags & kEncryptedFlag) != 0;
}

bool ZipReader::ReadEntryData(std::int32_t index, const ChunkSink& sink) {
  InflateAhead* const worker = InflatingWorkerOf(index);
  return worker != nullptr && worker->Begin(index) ? PassInflatedEntry(*worker, sink)
                                                   : ReadEntryHere(index, sink);
}

bool ZipReader::ReadEntryHere(std::int32_t index, const ChunkSink& sink) {
  if (state == nullptr)
    return false;
  state->CloseEntry();
  return state->Seek(index) && state->CopyEntryData(sink);
}

InflateAhead* ZipReader::InflatingWorkerOf(std::int32_t index) {
  if (state == nullptr || state->aheadCount == 0 || index < 0)
    return nullptr;
  return &state->ahead[index % state->aheadCount];
}

std::int32_t ZipReader::StartInflatingAhead(std::vector<bool> passOver) {
  if (state == nullptr || state->ahead != nullptr) {
    return state != nullptr ? state->aheadCount : 0;
  }
  // A worker that could not be started hands out nothing: its entries are
  // read here.
  const std::int32_t count = InflatingWorkerCount();
  state->ahead = std::make_unique<InflateAhead[]>(static_cast<std::size_t>(count));
  state->aheadCount = count;
  state->passOver = std::move(passOver);
  const std::vector<bool>* const passed = state->passOver.empty() ? nullptr : &state->passOver;
  std::int32_t started = 0;
  for (std::int32_t worker = 0; worker < count; ++worker) {
    started += state->ahead[worker].Start(state->widePath, worker, count, passed) ? 1 : 0;
  }
  return started;
}

void ZipReader::Close() {
  if (state == nullptr) {
    return;
  }
  state->ahead.reset();
  state->aheadCount = 0;
  state->CloseEntry();
  if (state->archive != nullptr) {
    unzClose(state->archive);
  }
  state.reset();
}
