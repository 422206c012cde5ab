#include "extraction/CoveredFolders.h"

#include <windows.h>

#include "extraction/ExtractionRecord.h"
#include "extraction/TargetPath.h"
#include "text/PathCompare.h"
#include "text/TextConversion.h"
#include "win/FolderListing.h"
#include "win/WidePath.h"

namespace {

constexpr DWORD kNotPlain = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_REPARSE_POINT;

}  // namespace

CoveredFolders::CoveredFolders(const std::wstring& root, std::vector<ArchiveName> names,
                               const ExtractionRecord& record)
    : root(root), names(std::move(names)), installed(record.installedBefore) {
  for (const AnsiText& folder : record.createdFolders)
    own.insert(PathKey(folder));
  for (const AnsiText& file : record.createdFiles)
    own.insert(PathKey(file));
  for (const ReplacedFile& file : record.replacedFiles)
    own.insert(PathKey(file.path));
  for (const ReplacedFolder& folder : record.replacedFolders)
    own.insert(PathKey(folder.path));
}

// The archive's paths are learnt at the first question: a walk that meets
// no existing folder (a first installation) spends nothing on them.
void CoveredFolders::LearnArchive() {
  learnt = true;
  const std::wstring rootKey = WidePathKey(root);
  for (const ArchiveName& entry : names) {
    std::wstring wide;
    if (!GbkToWideExact(ConvertEntryName(entry.name), wide) || wide.empty())
      continue;
    const std::wstring key = rootKey + WidePathKey(WithoutFinalBackslash(wide));
    if (entry.directory)
      folders.insert(key);
    else
      files.insert_or_assign(key, EntryContent{entry.size, entry.crc32});
    // Every parent of an entry is a folder of the archive.
    for (std::size_t separator = key.find(L'\\', rootKey.size()); separator != std::wstring::npos;
         separator = key.find(L'\\', separator + 1))
      folders.insert(key.substr(0, separator));
  }
  names.clear();
  names.shrink_to_fit();
}

bool CoveredFolders::KeptByTheWalk(const std::wstring& key, const EntryContent& entry,
                                   const FolderChild& child) const {
  const auto recorded = installed.find(key);
  return recorded != installed.end() && AlreadyRight(recorded->second, entry, child);
}

bool CoveredFolders::Survey(const std::wstring& path, const std::wstring& key, bool& holdsFile) {
  bool covered = folders.count(key) != 0 && own.count(key) == 0;
  std::vector<FolderChild> children;
  DWORD error = ERROR_SUCCESS;
  if (!ListFolder(LongPathForm(path), children, error)) {
    answers[key] = false;
    return false;
  }
  bool treeHoldsFile = false;
  for (const FolderChild& child : children) {
    const std::wstring childKey = key + L'\\' + WidePathKey(child.name);
    if ((child.attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
      covered = false;
    } else if ((child.attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
      bool childHoldsFile = false;
      covered = Survey(path + L'\\' + child.name, childKey, childHoldsFile) && covered;
      treeHoldsFile = treeHoldsFile || childHoldsFile;
    } else {
      treeHoldsFile = true;
      const auto file = files.find(childKey);
      covered = covered && (child.attributes & kNotPlain) == 0 && file != files.end() &&
                own.count(childKey) == 0 && !KeptByTheWalk(childKey, file->second, child);
    }
  }
  holdsFile = treeHoldsFile;
  answers[key] = covered && treeHoldsFile;
  return covered;
}

bool CoveredFolders::Covers(const std::wstring& folder) {
  if (!learnt)
    LearnArchive();
  const std::wstring key = WidePathKey(folder);
  // A "no" from an earlier survey stands (it only keeps the folder from
  // being moved); a "yes" is looked at again, as the tree is now, right
  // before the folder is moved: files may have come into it since.
  const auto known = answers.find(key);
  if (known != answers.end() && !known->second)
    return false;
  bool holdsFile = false;
  Survey(folder, key, holdsFile);
  return answers[key];
}
