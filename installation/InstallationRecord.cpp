#include "installation/InstallationRecord.h"

#include <algorithm>
#include <unordered_map>
#include <set>
#include <string>

#include "text/PathCompare.h"

namespace {

// The folders of an earlier record that stand for the later one's product
// folder.
std::vector<AnsiText> EarlierFoldersFor(const InstallationRecord& earlier,
                                        const InstallationRecord& later) {
  if (!earlier.place || !later.place ||
      SamePath(earlier.place->productFolder, later.place->productFolder))
    return earlier.folders;
  // The backslash on both sides lets the product folder itself match and keeps siblings out:
  // against D:\Apps\, D:\Apps passes and D:\AppsOld does not.
  const AnsiText inside = later.place->productFolder + "\\";
  std::vector<AnsiText> folders;
  for (const AnsiText& folder : earlier.folders) {
    if (PathStartsWith(folder + "\\", inside))
      folders.push_back(folder);
  }
  return folders;
}

}  // namespace

InstallationRecord MergeRecords(const InstallationRecord& earlier,
                                const InstallationRecord& later) {
  InstallationRecord merged;
  merged.place = later.place;
  merged.scope = later.scope;
  std::set<std::wstring> folders;
  const std::vector<AnsiText> earlierFolders = EarlierFoldersFor(earlier, later);
  for (const std::vector<AnsiText>* list : {&earlierFolders, &later.folders}) {
    for (const AnsiText& folder : *list) {
      if (folders.insert(PathKey(folder)).second)
        merged.folders.push_back(folder);
    }
  }
  // Key to its place in merged.files.
  std::unordered_map<std::wstring, std::size_t> files;
  files.reserve(earlier.files.size() + later.files.size());
  for (const std::vector<RecordedFile>* list : {&earlier.files, &later.files}) {
    for (const RecordedFile& file : *list) {
      const auto [place, added] = files.emplace(PathKey(file.path), merged.files.size());
      if (added)
        merged.files.push_back(file);
      else
        merged.files[place->second] = {merged.files[place->second].path, file.size, file.stamp};
    }
  }
  merged.leftovers = later.leftovers;
  return merged;
}

std::uint32_t EstimatedSizeKiB(const InstallationRecord& record, std::uint64_t extraBytes) {
  std::uint64_t bytes = extraBytes;
  for (const RecordedFile& file : record.files)
    bytes += file.size;
  // Adding 1023 rounds up: 1 byte gives 1 KiB, 1025 bytes give 2.
  const std::uint64_t kib = (bytes + 1023) / 1024;
  // Capped before the cast, which would otherwise drop the high bits.
  return static_cast<std::uint32_t>(std::min<std::uint64_t>(kib, 0xFFFFFFFF));
}
