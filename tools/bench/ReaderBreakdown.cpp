#include "tools/bench/ReaderBreakdown.h"

#include <windows.h>

#include <vector>

#include "archive/DirectoryPath.h"
#include "archive/ZipReader.h"

namespace {

double Seconds() {
  LARGE_INTEGER frequency;
  LARGE_INTEGER now;
  QueryPerformanceFrequency(&frequency);
  QueryPerformanceCounter(&now);
  return static_cast<double>(now.QuadPart) / static_cast<double>(frequency.QuadPart);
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

  std::vector<std::string> files;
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
        ok = reader.ExtractEntry(index, path);
        files.push_back(path);
      }
    }
  }
  breakdown.extractSeconds = Seconds() - start;

  start = Seconds();
  for (const std::string& file : files) {
    SetFileAttributesA(file.c_str(), FILE_ATTRIBUTE_NORMAL);
  }
  breakdown.attributesSeconds = Seconds() - start;
  breakdown.ok = ok;
  return breakdown;
}
