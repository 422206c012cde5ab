#include "tools/bench/ReaderBreakdown.h"

#include <windows.h>

#include <vector>

#include "archive/ZipReader.h"
#include "extraction/DirectoryPath.h"
#include "extraction/EntryExtraction.h"

namespace {

// Ticks divided by ticks per second: 30,000,000 ticks at 10,000,000 a second give 3.0. Only the
// difference of two results is meaningful.
double Seconds() {
  LARGE_INTEGER frequency;
  LARGE_INTEGER now;
  QueryPerformanceFrequency(&frequency);
  QueryPerformanceCounter(&now);
  return static_cast<double>(now.QuadPart) / static_cast<double>(frequency.QuadPart);
}

// Adds the time `call` takes to `total`.
template <typename Call>
void Timed(double& total, Call call) {
  const double start = Seconds();
  call();
  total += Seconds() - start;
}

struct ExtractedFile {
  std::string path;
  ArchiveEntryInfo info;
};

// The per-file calls on files that exist, each timed on its own over every
// file. The attributes end as the extraction leaves them: normal.
void MeasureFileCalls(const std::vector<ExtractedFile>& files, ReaderBreakdown& breakdown) {
  for (const ExtractedFile& file : files) {
    // MeasureReader has turned every slash into a backslash, so this cuts off just the file name:
    // "C:\out\a\b.txt" gives "C:\out\a".
    const std::string parent = file.path.substr(0, file.path.rfind('\\'));
    Timed(breakdown.existingParentSeconds, [&] { CreateDirectoryA(parent.c_str(), nullptr); });
    // Has to come before the open below, because a read-only file refuses GENERIC_WRITE.
    Timed(breakdown.attributesSeconds,
          [&] { SetFileAttributesA(file.path.c_str(), FILE_ATTRIBUTE_NORMAL); });
    HANDLE handle = INVALID_HANDLE_VALUE;
    Timed(breakdown.openCloseSeconds, [&] {
      handle = CreateFileA(file.path.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    });
    // The later calls need the handle, so this file is left out of their totals and the run counts
    // as failed; the other files are still measured.
    if (handle == INVALID_HANDLE_VALUE) {
      breakdown.ok = false;
      continue;
    }
    // Under Wine the first call on a new handle that needs its Unix file
    // descriptor fetches it from the server; within ExtractEntry the writes
    // have paid for that before GetFileType, so it is paid here untimed.
    LARGE_INTEGER size;
    GetFileSizeEx(handle, &size);
    Timed(breakdown.fileTypeSeconds, [&] { GetFileType(handle); });
    Timed(breakdown.fileTimeSeconds, [&] {
      SetFileTime(handle, &file.info.creationTime, &file.info.lastAccessTime,
                  &file.info.lastWriteTime);
    });
    // ChangeTime stays zero, which tells Windows to leave that time as it is.
    FILE_BASIC_INFO basic{};
    basic.CreationTime.LowPart = file.info.creationTime.dwLowDateTime;
    basic.CreationTime.HighPart = static_cast<LONG>(file.info.creationTime.dwHighDateTime);
    basic.LastAccessTime.LowPart = file.info.lastAccessTime.dwLowDateTime;
    basic.LastAccessTime.HighPart = static_cast<LONG>(file.info.lastAccessTime.dwHighDateTime);
    basic.LastWriteTime.LowPart = file.info.lastWriteTime.dwLowDateTime;
    basic.LastWriteTime.HighPart = static_cast<LONG>(file.info.lastWriteTime.dwHighDateTime);
    basic.FileAttributes = FILE_ATTRIBUTE_NORMAL;
    Timed(breakdown.basicInfoSeconds,
          [&] { SetFileInformationByHandle(handle, FileBasicInfo, &basic, sizeof basic); });
    Timed(breakdown.openCloseSeconds, [&] { CloseHandle(handle); });
  }
}

}  // namespace

ReaderBreakdown MeasureReader(const std::string& archivePath, const std::string& target) {
  ReaderBreakdown breakdown;
  ArchiveEntryInfo info;

  double start = Seconds();
  {
    ZipReader reader;
    if (!reader.Open(archivePath) || reader.CountEntries() <= 0) {
      return breakdown;
    }
  }
  breakdown.countSeconds = Seconds() - start;

  start = Seconds();
  {
    ZipReader reader;
    reader.Open(archivePath);
    for (std::int32_t index = 0; reader.GetEntryInfo(index, info); ++index) {
    }
  }
  breakdown.infoWalkSeconds = Seconds() - start;

  start = Seconds();
  {
    ZipReader reader;
    reader.Open(archivePath);
    reader.CountEntries();
    for (std::int32_t index = 0; reader.GetEntryInfo(index, info); ++index) {
    }
  }
  breakdown.countAndWalkSeconds = Seconds() - start;

  std::vector<ExtractedFile> files;
  bool ok = CreateDirectoryRecursive(target);
  start = Seconds();
  {
    ZipReader reader;
    reader.Open(archivePath);
    for (std::int32_t index = 0; ok && reader.GetEntryInfo(index, info); ++index) {
      std::string path = target + "\\" + info.entryName;
      for (char& c : path) {
        if (c == '/')
          c = '\\';
      }
      if ((info.attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        ok = EnsureDirectoryPath(path);
      } else {
        ok = ExtractEntry(reader, index, path);
        files.push_back({path, info});
      }
    }
  }
  breakdown.extractSeconds = Seconds() - start;
  breakdown.files = static_cast<int>(files.size());
  breakdown.ok = ok;
  MeasureFileCalls(files, breakdown);
  return breakdown;
}
