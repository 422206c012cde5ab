#include "extraction/ExtractionRecord.h"

#include <windows.h>

#include <algorithm>
#include <optional>
#include <string_view>
#include <unordered_set>

#include "extraction/LinkFreePlaces.h"
#include "extraction/WideFileCalls.h"
#include "text/MovedAsideName.h"
#include "text/PathCompare.h"
#include "text/TextConversion.h"
#include "win/IndexSpread.h"
#include "win/LinkFreeFolder.h"
#include "win/TreeRemoval.h"

namespace {

std::wstring WideOf(const AnsiText& path) {
  std::wstring wide;
  if (path.empty() || !GbkToWideExact(path, wide))
    return {};
  return wide;
}

// A record path removed as a file, reached as itself; true when it is gone,
// also when it was gone already. A path that is not whole GBK names no file
// this walk made.
bool DeleteRecordedFile(LinkFreePlaces& places, const AnsiText& path) {
  const std::optional<LinkFreePlace> place = places.PlaceOf(path);
  return place && DeleteFileAt(*place) == TreeRemoval::kGone;
}

// A record path renamed back to `to`, reached as itself.
bool RenameRecordedPath(LinkFreePlaces& places, const AnsiText& from, const AnsiText& to) {
  const std::optional<LinkFreePlace> place = places.PlaceOf(from);
  const std::wstring target = WideOf(to);
  return place && !target.empty() && RenameAt(*place, target) == TreeRemoval::kGone;
}

// A leftover removed: a file, or a folder of a moved-aside name with its
// whole tree (never through a link, below its top folder), checked against
// the record as it goes: what the record does not name is given back into
// the new folder of its name (win/TreeRemoval.h, RemoveMovedTree). True
// when it is gone, also when it was gone already.
bool RemoveLeftover(LinkFreePlaces& places, const std::unordered_set<std::wstring>& productFiles,
                    const AnsiText& path, std::vector<GivenBackFile>& givenBack) {
  const std::wstring wide = RecordPathForm(path);
  const std::optional<LinkFreePlace> place = places.PlaceOf(path);
  if (wide.empty() || !place)
    return false;
  const DWORD attributes = GetFileAttributesW(wide.c_str());
  const std::wstring_view name =
      std::wstring_view(place->relative).substr(place->relative.rfind(L'\\') + 1);
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0 ||
      !IsMovedAsideName(name))
    return DeleteFileAt(*place) == TreeRemoval::kGone;
  const std::wstring newFolder =
      place->relative.substr(0, place->relative.size() - kMovedAsideSuffixLength);
  const std::wstring base = place->base;
  const auto isProductFile = [&](const std::wstring& relative) {
    return productFiles.count(WidePathKey(base + relative)) != 0;
  };
  std::vector<GivenBack> given;
  const TreeRemoval removal =
      RemoveMovedTree(*place->folder, place->relative, newFolder, isProductFile, given);
  for (const GivenBack& file : given) {
    GivenBackFile named{{}, {}, file.beside};
    if (WideToGbkExact(base + file.from, named.from) && WideToGbkExact(base + file.to, named.to))
      givenBack.push_back(std::move(named));
  }
  return removal == TreeRemoval::kGone;
}

void Step(const UndoStepHook& hook) {
  if (hook.routine != nullptr)
    hook.routine(hook.context);
}

}  // namespace

bool UndoExtraction(const ExtractionRecord& record, UndoStepHook hook) {
  LinkFreePlaces places(WideOf(record.destination));
  bool whole = true;
  // The originals first, newest first: a path recorded twice gets back the
  // original the first write moved aside, and a replacement is deleted only
  // when its original is there to take its place. The replacement may be
  // missing already (its writing failed and it was deleted again, or a
  // killed run had not written it). Each is reached as itself: a link in a
  // replacement's or an original's place is left, and the undo is not whole.
  const auto& replaced = record.replacedFiles;
  for (auto file = replaced.rbegin(); file != replaced.rend(); ++file) {
    const std::wstring aside = RecordPathForm(file->movedAside);
    if (aside.empty() || GetFileAttributesW(aside.c_str()) == INVALID_FILE_ATTRIBUTES) {
      // Renamed back already for a later record of the path, or lost.
      const auto later = [&](const ReplacedFile& other) { return other.path == file->path; };
      whole = std::any_of(replaced.rbegin(), file, later) && whole;
      continue;
    }
    // The original reached as itself before its replacement goes: a link in
    // its place leaves both as they are.
    const std::optional<LinkFreePlace> original = places.PlaceOf(file->movedAside);
    if (!original || OpenAt(*original, FILE_READ_ATTRIBUTES).outcome != BelowFolder::kOpened) {
      whole = false;
      Step(hook);
      continue;
    }
    whole = DeleteRecordedFile(places, file->path) &&
            RenameRecordedPath(places, file->movedAside, file->path) && whole;
    Step(hook);
  }
  for (auto file = record.createdFiles.rbegin(); file != record.createdFiles.rend(); ++file) {
    whole = DeleteRecordedFile(places, *file) && whole;
    Step(hook);
  }
  for (auto folder = record.createdFolders.rbegin(); folder != record.createdFolders.rend();
       ++folder) {
    if (const std::optional<LinkFreePlace> place = places.PlaceOf(*folder))
      RemoveEmptyFolderAt(*place);
  }
  // The new folder of each name is gone by now, unless something else put
  // a file into it: then its original cannot go back.
  const auto& folders = record.replacedFolders;
  for (auto folder = folders.rbegin(); folder != folders.rend(); ++folder) {
    whole = RenameRecordedPath(places, folder->movedAside, folder->path) && whole;
    Step(hook);
  }
  return whole;
}

AnsiText LeftoverBehindLink(const ExtractionRecord& record) {
  LinkFreePlaces places(WideOf(record.destination));
  for (const AnsiText& leftover : record.leftovers) {
    const std::optional<LinkFreePlace> place = places.PlaceOf(leftover);
    if (!place)
      continue;
    const DWORD attributes = GetFileAttributesW(RecordPathForm(leftover).c_str());
    if (IsLinkAttributes(attributes) ||
        OpenAt(*place, FILE_READ_ATTRIBUTES).outcome == BelowFolder::kThroughLink)
      return leftover;
  }
  return {};
}

std::vector<AnsiText> CommitExtraction(ExtractionRecord& record) {
  // Not looked at: the originals go either way, and a journal that does
  // not say so leaves them to the next run as originals, which it deletes
  // once kept.
  if (record.journal != nullptr)
    record.journal->Committed();
  LinkFreePlaces places(WideOf(record.destination));
  std::vector<AnsiText> left;
  // Each original reached as itself: a link in its place stays, a leftover.
  // The places are found first, then deleted over a few threads
  // (win/IndexSpread.h), whether each went in its place.
  std::vector<std::optional<LinkFreePlace>> originals;
  originals.reserve(record.replacedFiles.size());
  for (const ReplacedFile& file : record.replacedFiles)
    originals.push_back(places.PlaceOf(file.movedAside));
  std::vector<char> deleted(record.replacedFiles.size(), 0);
  auto deleteOriginal = [&](std::size_t index) {
    deleted[index] =
        originals[index] && DeleteFileAt(*originals[index]) == TreeRemoval::kGone ? 1 : 0;
  };
  SpreadOverThreads(record.replacedFiles.size(), deleteOriginal);
  for (std::size_t index = 0; index < record.replacedFiles.size(); ++index) {
    if (deleted[index] == 0)
      left.push_back(record.replacedFiles[index].movedAside);
  }
  if (!record.leftovers.empty()) {
    // The product's files: what this run wrote.
    std::unordered_set<std::wstring> productFiles;
    for (const AnsiText& file : record.createdFiles)
      productFiles.insert(PathKey(file));
    for (const ReplacedFile& file : record.replacedFiles)
      productFiles.insert(PathKey(file.path));
    for (const AnsiText& leftover : record.leftovers) {
      if (!RemoveLeftover(places, productFiles, leftover, record.givenBack))
        left.push_back(leftover);
    }
  }
  for (const ReplacedFolder& folder : record.replacedFolders) {
    const auto same = [&](const AnsiText& other) { return SamePath(other, folder.movedAside); };
    if (std::none_of(left.begin(), left.end(), same))
      left.push_back(folder.movedAside);
  }
  return left;
}

AnsiText OriginalPathOf(const ExtractionRecord& record, const AnsiText& path) {
  const std::wstring key = PathKey(path);
  for (const ReplacedFile& file : record.replacedFiles) {
    if (PathKey(file.path) == key)
      return file.movedAside;
  }
  for (const AnsiText& file : record.createdFiles) {
    if (PathKey(file) == key)
      return {};
  }
  return path;
}
