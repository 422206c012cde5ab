#include "installation/JournalIdentity.h"

#include <cstdint>
#include <optional>

#include "text/PathCompare.h"
#include "text/TextConversion.h"
#include "win/FileCalls.h"
#include "win/ResolvedPath.h"
#include "win/WidePath.h"

namespace {

std::uint64_t Fnv1a64(const std::wstring& key) {
  std::uint64_t hash = 14695981039346656037ULL;
  for (const wchar_t unit : key) {
    for (const std::uint8_t byte :
         {static_cast<std::uint8_t>(unit & 0xFF), static_cast<std::uint8_t>((unit >> 8) & 0xFF)}) {
      hash ^= byte;
      hash *= 1099511628211ULL;
    }
  }
  return hash;
}

// 16 lower-case hexadecimal digits of the hash of a path's key.
std::wstring HashDigits(const std::wstring& key) {
  static constexpr wchar_t kDigits[] = L"0123456789abcdef";
  const std::uint64_t hash = Fnv1a64(key);
  std::wstring digits;
  for (int shift = 60; shift >= 0; shift -= 4)
    digits += kDigits[(hash >> shift) & 0xF];
  return digits;
}

std::wstring JournalNamed(const std::wstring& journalFolder, const std::wstring& digits) {
  return WithFinalBackslash(journalFolder) + digits + L".journal";
}

// The key of a folder as the file system resolves and compares it; the key
// of its text when it has no exact UTF-16 form (wide empty).
std::wstring ResolvedFolderKey(const AnsiText& folder, const std::wstring& wide) {
  if (wide.empty())
    return PathKey(folder);
  return WidePathKey(ResolvedPathOf(wide));
}

std::wstring ResolvedKey(const AnsiText& folder) {
  std::wstring wide;
  if (!GbkToWideExact(folder, wide))
    wide.clear();
  return ResolvedFolderKey(folder, wide);
}

std::wstring KeyOfProductFolder(const AnsiText& productFolder, const std::wstring& wide) {
  return HashDigits(WithFinalBackslash(ResolvedFolderKey(productFolder, wide)));
}

bool NamesProductFolder(const Journal& journal, const AnsiText& productFolder,
                        const std::wstring& wide) {
  return SamePath(journal.productFolder, productFolder) ||
         WithFinalBackslash(ResolvedKey(journal.productFolder)) ==
             WithFinalBackslash(ResolvedFolderKey(productFolder, wide));
}

// The folder `levels` components above folder (absolute, with its final
// backslash), without a final backslash; none when it has not that many.
std::optional<AnsiText> AncestorOf(const AnsiText& folder, std::size_t levels) {
  std::wstring wide;
  if (!GbkToWideExact(folder, wide) || wide.size() < 2)
    return std::nullopt;
  wide.pop_back();
  for (std::size_t level = 0; level < levels; ++level) {
    const std::size_t separator = wide.rfind(L'\\');
    if (separator == std::wstring::npos || separator == 0)
      return std::nullopt;
    wide.resize(separator);
  }
  // A drive's root is no folder a run creates.
  if (wide.find(L'\\') == std::wstring::npos)
    return std::nullopt;
  AnsiText ancestor;
  if (!WideToGbkExact(wide, ancestor))
    return std::nullopt;
  return ancestor;
}

// How many components folder (without a final backslash) lies above
// product (with its final backslash); none when it is no ancestor of it.
std::optional<std::size_t> LevelsAbove(const AnsiText& folder, const AnsiText& product) {
  if (!PathStartsWith(product, folder + "\\"))
    return std::nullopt;
  std::size_t levels = 0;
  // A GBK trail byte may be 0x5C: the separators are counted in UTF-16.
  std::wstring rest;
  if (!GbkToWideExact(product.substr(folder.size() + 1), rest))
    return std::nullopt;
  for (const wchar_t unit : rest)
    levels += unit == L'\\' ? 1 : 0;
  return levels;
}

}  // namespace

std::wstring ProductFolderKey(const AnsiText& productFolder) {
  std::wstring wide;
  if (!GbkToWideExact(productFolder, wide))
    wide.clear();
  return KeyOfProductFolder(productFolder, wide);
}

std::wstring JournalPathFor(const std::wstring& journalFolder, const AnsiText& productFolder) {
  return JournalNamed(journalFolder, ProductFolderKey(productFolder));
}

std::wstring EarlierJournalPathFor(const std::wstring& journalFolder,
                                   const AnsiText& productFolder) {
  return JournalNamed(journalFolder, HashDigits(PathKey(productFolder)));
}

bool IsJournalOf(const Journal& journal, const AnsiText& productFolder) {
  std::wstring wide;
  if (!GbkToWideExact(productFolder, wide))
    wide.clear();
  return NamesProductFolder(journal, productFolder, wide);
}

StandingJournal FindStandingJournal(const std::wstring& journalFolder,
                                    const AnsiText& productFolder,
                                    const std::wstring& wideProductFolder) {
  StandingJournal standing;
  standing.path = JournalNamed(journalFolder, KeyOfProductFolder(productFolder, wideProductFolder));
  standing.found = standing.path;
  // A killed run of the earlier installer left its journal under the name
  // of the folder's text.
  if (!PathExists(standing.path))
    standing.found = EarlierJournalPathFor(journalFolder, productFolder);
  standing.stands = PathExists(standing.found);
  if (!standing.stands)
    return standing;
  const std::optional<Journal> earlier = ReadJournalFile(standing.found);
  standing.read = earlier.has_value();
  if (earlier && NamesProductFolder(*earlier, productFolder, wideProductFolder))
    standing.own = RespelledFor(*earlier, productFolder);
  return standing;
}

Journal RespelledFor(const Journal& journal, const AnsiText& productFolder) {
  const AnsiText& earlier = journal.productFolder;
  if (earlier == productFolder)
    return journal;
  const auto respell = [&](const AnsiText& path) -> std::optional<AnsiText> {
    if (PathStartsWith(path, earlier))
      return productFolder + path.substr(earlier.size());
    const std::optional<std::size_t> levels = LevelsAbove(path, earlier);
    if (!levels)
      return path;
    const std::optional<AnsiText> ancestor = AncestorOf(productFolder, *levels);
    if (!ancestor || ResolvedKey(*ancestor) != ResolvedKey(path))
      return std::nullopt;
    return ancestor;
  };
  const auto respellAll = [&](std::vector<AnsiText>& paths) {
    std::vector<AnsiText> kept;
    for (const AnsiText& path : paths) {
      if (std::optional<AnsiText> respelled = respell(path))
        kept.push_back(std::move(*respelled));
    }
    paths = std::move(kept);
  };
  const auto respellMoved = [&](std::vector<JournalMovedAside>& moves) {
    std::vector<JournalMovedAside> kept;
    for (const JournalMovedAside& moved : moves) {
      const std::optional<AnsiText> path = respell(moved.path);
      const std::optional<AnsiText> aside = respell(moved.aside);
      if (path && aside)
        kept.push_back({*path, *aside});
    }
    moves = std::move(kept);
  };
  Journal respelled = journal;
  respelled.productFolder = productFolder;
  respellAll(respelled.folders);
  respellAll(respelled.files);
  respellAll(respelled.leftovers);
  respellAll(respelled.movesNotMade);
  respellMoved(respelled.movedAside);
  respellMoved(respelled.foldersMovedAside);
  return respelled;
}
