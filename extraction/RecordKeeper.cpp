#include "extraction/RecordKeeper.h"

#include <algorithm>

#include "extraction/ContentCheck.h"
#include "extraction/ExtractionJournal.h"
#include "archive/FileSystemPath.h"
#include "extraction/MovedAside.h"
#include "text/PathCompare.h"
#include "text/TextConversion.h"
#include "win/FileCalls.h"
#include "win/WidePath.h"

namespace {

DWORD AttributesOf(const std::wstring& absolute) {
  return GetFileAttributesW(LongPathForm(absolute).c_str());
}

UniqueHandle CreateNew(const std::wstring& absolute, DWORD access, DWORD sharing,
                       DWORD attributes) {
  return UniqueHandle(CreateFileW(LongPathForm(absolute).c_str(), access, sharing, nullptr,
                                  CREATE_NEW, attributes, nullptr));
}

// Tells the journal that the change just tried for path was not made,
// keeping the failing call's error.
void JournalNotMade(ExtractionJournal* journal, const AnsiText& path) {
  if (journal == nullptr)
    return;
  const DWORD error = GetLastError();
  journal->NotMade(path);
  SetLastError(error);
}

// The destination absolute, without its final backslash; empty when none
// or when it cannot be resolved.
std::wstring ResolvedDestination(const std::wstring& destination) {
  return destination.empty() ? std::wstring()
                             : WithoutFinalBackslash(FullFileSystemPathOf(destination));
}

// The destination an earlier walk on this record noted, for a recorder
// given none.
std::wstring NotedDestination(const ExtractionRecord& record) {
  std::wstring noted;
  if (!record.destination.empty() && GbkToWideExact(record.destination, noted))
    return noted;
  return {};
}

}  // namespace

// The places are checked below the walk's own destination, resolved once,
// or below the one an earlier walk on this record noted.
RecordKeeper::RecordKeeper(ExtractionRecord& record, const std::wstring& destination)
    : record(record),
      root(ResolvedDestination(destination)),
      places(!destination.empty() ? root : NotedDestination(record)) {
  if (!root.empty()) {
    AnsiText gbk;
    if (WideToGbkExact(root, gbk))
      record.destination = gbk;
    root += L'\\';
  }
  for (const AnsiText& file : record.createdFiles)
    ownFiles.insert(PathKey(file));
  for (const ReplacedFile& file : record.replacedFiles)
    ownFiles.insert(PathKey(file.path));
}

bool RecordKeeper::RefuseLink(const AnsiText& path) {
  if (record.linkMet.empty())
    record.linkMet = path;
  SetLastError(ERROR_ACCESS_DENIED);
  return false;
}

bool RecordKeeper::AbsoluteOf(const std::wstring& path, Absolute& absolute,
                              const std::wstring& known) {
  absolute.wide = !known.empty() ? known
                  : path.empty() ? std::wstring()
                                 : FullFileSystemPathOf(path);
  if (absolute.wide.empty() || !WideToGbkExact(absolute.wide, absolute.gbk)) {
    SetLastError(ERROR_NO_UNICODE_TRANSLATION);
    return false;
  }
  return true;
}

void RecordKeeper::KnowArchive(std::vector<ArchiveName> names) {
  if (!root.empty())
    covered.emplace(root, std::move(names), record);
}

bool RecordKeeper::ReplaceIfCovered(const std::wstring& folder, DWORD attributes) {
  if (!covered || attributes == INVALID_FILE_ATTRIBUTES ||
      (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0 || !covered->Covers(folder))
    return true;
  Absolute absolute;
  if (!AbsoluteOf(folder, absolute))
    return true;
  AnsiText aside;
  switch (MoveFolderAside(folder, absolute.gbk, record, places, aside)) {
    case AsideMove::kJournalFailed:
      return false;
    case AsideMove::kThroughLink:
      return RefuseLink(absolute.gbk);
    case AsideMove::kNotMoved:
      return true;
    case AsideMove::kMoved:
      break;
  }
  // Recorded before the new folder is made: the undo renames it back.
  record.replacedFolders.push_back({absolute.gbk, aside});
  listed.ForgetTree(folder);
  lastLinkFreeFolder.clear();
  if (record.movedHook.routine != nullptr)
    record.movedHook.routine(record.movedHook.context);
  if (!CreateFolder(folder))
    return false;
  if (record.folderMoved.routine != nullptr)
    record.folderMoved.routine(record.folderMoved.context);
  return true;
}

bool RecordKeeper::EnterFolder(const std::wstring& path, bool& made) {
  made = false;
  Absolute folder;
  if (!covered || !AbsoluteOf(WithoutFinalBackslash(path), folder))
    return true;
  if (!LinkFree(folder.wide, false))
    return false;
  made = std::binary_search(createdFolders.begin(), createdFolders.end(), folder.wide);
  return true;
}

bool RecordKeeper::LinkFree(const std::wstring& folder, bool refuseLinks) {
  if (root.empty() || folder.compare(0, root.size(), root) != 0 ||
      linkFreeFolders.count(folder) != 0)
    return true;
  // The top folder ends at the first backslash below the destination; each
  // folder from the one below it down to folder itself is looked at once.
  const std::size_t top = folder.find(L'\\', root.size());
  if (top == std::wstring::npos)
    return true;
  for (std::size_t end = folder.find(L'\\', top + 1);; end = folder.find(L'\\', end + 1)) {
    const std::wstring prefix = folder.substr(0, end);
    if (linkFreeFolders.count(prefix) == 0 &&
        !std::binary_search(createdFolders.begin(), createdFolders.end(), prefix)) {
      const DWORD attributes = AttributesOf(prefix);
      if (attributes != INVALID_FILE_ATTRIBUTES &&
          (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
        if (!refuseLinks)
          return true;
        AnsiText gbk;
        WideToGbkExact(prefix, gbk);
        return RefuseLink(gbk);
      }
      if (!ReplaceIfCovered(prefix, attributes))
        return false;
      linkFreeFolders.insert(prefix);
    }
    if (end == std::wstring::npos)
      return true;
  }
}

bool RecordKeeper::CreateFolder(const std::wstring& path) {
  Absolute folder;
  if (!AbsoluteOf(WithoutFinalBackslash(path), folder))
    return false;
  if (!LinkFree(FolderPartOf(folder.wide)))
    return false;
  if (record.journal != nullptr && !record.journal->FolderToCreate(folder.gbk))
    return false;
  if (!CreateDirectoryW(path.c_str(), nullptr)) {
    if (GetLastError() == ERROR_ALREADY_EXISTS)
      JournalNotMade(record.journal.get(), folder.gbk);
    return false;
  }
  record.createdFolders.push_back(folder.gbk);
  createdFolders.insert(std::lower_bound(createdFolders.begin(), createdFolders.end(), folder.wide),
                        folder.wide);
  return true;
}

UniqueHandle RecordKeeper::CreateNewFile(const Absolute& file, DWORD access, DWORD sharing,
                                         DWORD attributes) {
  if (record.journal != nullptr && !record.journal->FileToCreate(file.gbk))
    return UniqueHandle();
  UniqueHandle created = CreateNew(file.wide, access, sharing, attributes);
  if (created.Valid()) {
    record.createdFiles.push_back(file.gbk);
    ownFiles.insert(PathKey(file.gbk));
  } else if (GetLastError() == ERROR_FILE_EXISTS) {
    JournalNotMade(record.journal.get(), file.gbk);
  }
  return created;
}

UniqueHandle RecordKeeper::CreateTargetFile(const std::wstring& path, DWORD access, DWORD sharing,
                                            DWORD attributes, const std::wstring& absolute) {
  Absolute file;
  if (!AbsoluteOf(path, file, absolute) || !LinkFree(FolderPartOf(file.wide))) {
    return UniqueHandle();
  }
  if (!ownFiles.empty() && ownFiles.count(PathKey(file.gbk)) != 0) {
    // The run's own file: an earlier write of this path, or the killed
    // run's that the record took over. Its original, if any, is recorded.
    const std::optional<LinkFreePlace> place = places.PlaceOf(file.wide);
    const TreeRemoval removal = place ? DeleteFileAt(*place) : TreeRemoval::kStands;
    if (removal == TreeRemoval::kThroughLink) {
      RefuseLink(file.gbk);
      return UniqueHandle();
    }
    if (removal != TreeRemoval::kGone)
      return UniqueHandle();
    return CreateNew(file.wide, access, sharing, attributes);
  }
  if (std::binary_search(createdFolders.begin(), createdFolders.end(), FolderPartOf(file.wide))) {
    UniqueHandle created = CreateNewFile(file, access, sharing, attributes);
    // A file there since the folder was made (another program's) is
    // handled as any existing file.
    if (created.Valid() || GetLastError() != ERROR_FILE_EXISTS) {
      return created;
    }
  }
  const DWORD existing = AttributesOf(file.wide);
  if (existing == INVALID_FILE_ATTRIBUTES) {
    // A missing folder is no change to journal: the caller makes it and
    // asks again.
    const DWORD error = GetLastError();
    if (error != ERROR_FILE_NOT_FOUND) {
      return UniqueHandle();
    }
    return CreateNewFile(file, access, sharing, attributes);
  }
  // A link (its own attributes on Windows; under Wine only its final path,
  // which the move looks at, tells a link to a file) is never moved aside.
  if ((existing & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
    RefuseLink(file.gbk);
    return UniqueHandle();
  }
  // Writing over a folder or a read-only file fails with access denied.
  if ((existing & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY)) != 0) {
    SetLastError(ERROR_ACCESS_DENIED);
    return UniqueHandle();
  }
  AnsiText aside;
  switch (MoveFileAside(file.wide, file.gbk, record, places, aside)) {
    case AsideMove::kMoved:
      break;
    case AsideMove::kThroughLink:
      RefuseLink(file.gbk);
      return UniqueHandle();
    case AsideMove::kNotMoved:
    case AsideMove::kJournalFailed:
      return UniqueHandle();
  }
  // Recorded before the replacement is created: the undo renames it back.
  record.replacedFiles.push_back({file.gbk, aside});
  ownFiles.insert(PathKey(file.gbk));
  if (record.movedHook.routine != nullptr)
    record.movedHook.routine(record.movedHook.context);
  return CreateNew(file.wide, access, sharing, attributes);
}

// PathKey of a GBK path is WidePathKey of its UTF-16 form: the key of the
// absolute wide path is the one the record's GBK path has (a path without
// a GBK form is in no record).
const InstalledFile* RecordKeeper::Candidate(const std::wstring& key,
                                             const EntryContent& entry) const {
  if (ownFiles.count(key) != 0)
    return nullptr;
  const auto known = record.installedBefore.find(key);
  if (known == record.installedBefore.end())
    return nullptr;
  const InstalledFile& recorded = known->second;
  return record.repair ||
                 (recorded.stamped && recorded.crc32 == entry.crc32 && recorded.size == entry.size)
             ? &recorded
             : nullptr;
}

bool RecordKeeper::MayKeep(const std::wstring& path, const EntryContent& entry,
                           const std::wstring& absolute) {
  const std::wstring wide = absolute.empty() ? FullFileSystemPathOf(path) : absolute;
  if (wide.empty())
    return false;
  const std::wstring key = WidePathKey(wide);
  record.entryChecks[key] = entry.crc32;
  return Candidate(key, entry) != nullptr;
}

bool RecordKeeper::KeepIfRight(const std::wstring& path, const EntryContent& entry,
                               const std::wstring& absolute) {
  const std::wstring wide = absolute.empty() ? FullFileSystemPathOf(path) : absolute;
  return !wide.empty() && KeepAt(wide, WidePathKey(wide), entry);
}

bool RecordKeeper::KeepExpected(const ExpectedFile& file) {
  record.entryChecks[file.key] = file.content.crc32;
  return KeepAt(file.absolute, file.key, file.content);
}

bool RecordKeeper::KeepAt(const std::wstring& wide, const std::wstring& key,
                          const EntryContent& entry) {
  // The folder of the file before is this one's most often: looked at once.
  const std::size_t separator = wide.rfind(L'\\');
  if (separator == std::wstring::npos)
    return false;
  if (lastLinkFreeFolder.size() != separator ||
      wide.compare(0, separator, lastLinkFreeFolder) != 0) {
    std::wstring folder = wide.substr(0, separator);
    if (!LinkFree(folder))
      return false;
    lastLinkFreeFolder = std::move(folder);
  }
  const InstalledFile* const recorded = Candidate(key, entry);
  const FolderChild* const listing = recorded != nullptr ? listed.Find(wide, key) : nullptr;
  AnsiText gbk;
  if (listing == nullptr || !WideToGbkExact(wide, gbk))
    return false;
  bool right = false;
  if (record.repair) {
    // The time does not count: the bytes are compared as they are.
    std::uint32_t crc = 0;
    std::uint64_t size = 0;
    const InstalledFile asListed{listing->size, listing->lastWriteTime, entry.crc32, true};
    right = AlreadyRight(asListed, entry, *listing) && FileCrc32(LongPathForm(wide), crc, size) &&
            crc == entry.crc32 && size == entry.size;
  } else {
    right = AlreadyRight(*recorded, entry, *listing);
  }
  if (right)
    record.keptFiles.push_back(std::move(gbk));
  return right;
}

bool RecordKeeper::ExpectsToKeep(const std::wstring& path, const EntryContent& entry,
                                 const std::wstring& absolute, ExpectedFile& expected) {
  std::wstring wide = absolute.empty() ? FullFileSystemPathOf(path) : absolute;
  if (record.repair || wide.empty())
    return false;
  std::wstring key = WidePathKey(wide);
  const InstalledFile* const recorded = Candidate(key, entry);
  const FolderChild* const listing = recorded != nullptr ? listed.Find(wide, key) : nullptr;
  if (listing == nullptr || !AlreadyRight(*recorded, entry, *listing))
    return false;
  expected = {std::move(wide), std::move(key), entry};
  return true;
}

UniqueHandle RecordKeeper::CreateInMadeFolder(const std::wstring& path, DWORD access, DWORD sharing,
                                              DWORD attributes, const std::wstring& absolute) {
  // A folder this recorder created had its own folders looked at first
  // (CreateFolder): nothing above the file is left to check or move.
  Absolute file;
  if (!AbsoluteOf(path, file, absolute) ||
      !std::binary_search(createdFolders.begin(), createdFolders.end(), FolderPartOf(file.wide)) ||
      (!ownFiles.empty() && ownFiles.count(PathKey(file.gbk)) != 0))
    return UniqueHandle();
  return CreateNewFile(file, access, sharing, attributes);
}

bool RecordKeeper::ForgetNewFile(const std::wstring& path) {
  Absolute file;
  if (!AbsoluteOf(path, file) || !DeleteFileAnyAttributes(LongPathForm(file.wide)))
    return false;
  std::vector<AnsiText>& created = record.createdFiles;
  const auto newest = std::find(created.rbegin(), created.rend(), file.gbk);
  if (newest != created.rend())
    created.erase(std::next(newest).base());
  ownFiles.erase(PathKey(file.gbk));
  return true;
}
