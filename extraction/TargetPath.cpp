/*
 * Turns an entry's stored name into a target path and refuses names that would lead out of the
 * destination. MakeTargetRoot converts and resolves the destination once; MakeTargetPath then
 * tests each entry in two stages, first the text of its components, then the joined path as the
 * system resolves it. The first stage also refuses names such as a\..\b that would still resolve
 * inside. The overloads without a TargetRoot build one on each call, and LandingPathOf shares the
 * join but runs none of the tests.
 */
#include "extraction/TargetPath.h"

#include <windows.h>

#include <array>
#include <string_view>
#include <utility>

#include "archive/FileSystemPath.h"
#include "text/TextConversion.h"
#include "win/WidePath.h"

namespace {

constexpr char kBackslash = '\\';
constexpr char kSlash = '/';

char UpperAscii(char c) {
  if (c >= 'a' && c <= 'z') {
    return static_cast<char>(c - 'a' + 'A');
  }
  return c;
}

// Spaces may stand anywhere: ". ." has two dots and climbs, while "." or a run of spaces does not.
// An empty component has no dots, so a doubled or final backslash is let through.
bool IsDotsAndSpacesClimb(const AnsiText& component) {
  std::size_t dots = 0;
  for (const char c : component) {
    if (c == '.') {
      ++dots;
    } else if (c != ' ') {
      return false;
    }
  }
  return dots >= 2;
}

// The device part of a component: what comes before its first dot, with
// trailing spaces removed, in upper case.
AnsiText DeviceStem(const AnsiText& component) {
  // Without a dot, find gives npos and substr takes the whole component: "aux .tar.gz" and "aux"
  // both end as "AUX".
  AnsiText stem = component.substr(0, component.find('.'));
  while (!stem.empty() && stem.back() == ' ') {
    stem.pop_back();
  }
  // The second byte of a double-byte character may change here too, but the stem is only compared
  // with ASCII names, which that character's first byte can never match.
  for (char& c : stem) {
    c = UpperAscii(c);
  }
  return stem;
}

bool IsReservedDeviceName(const AnsiText& component) {
  static constexpr std::array<std::string_view, 4> kPlainDevices = {"CON", "PRN", "AUX", "NUL"};
  const AnsiText stem = DeviceStem(component);
  for (const std::string_view device : kPlainDevices) {
    if (stem == device) {
      return true;
    }
  }
  // Exactly four characters: COM1 to COM9 match, COM0 and COM10 do not.
  if (stem.size() == 4 && (stem.compare(0, 3, "COM") == 0 || stem.compare(0, 3, "LPT") == 0)) {
    return stem[3] >= '1' && stem[3] <= '9';
  }
  return false;
}

bool StartsWithTwoSeparators(const AnsiText& path) {
  const auto isSeparator = [](char c) { return c == kBackslash || c == kSlash; };
  return path.size() >= 2 && isSeparator(path[0]) && isSeparator(path[1]);
}

AnsiText WithBackslashCharacter(const AnsiText& text) {
  return EndsWithBackslashCharacter(text) ? text : text + kBackslash;
}

// The resolution check of a target converted already against its root:
// the target resolved by GetFullPathNameW (into absolute) and compared.
bool ResolvesInside(const TargetRoot& root, const std::wstring& wideTarget,
                    std::wstring& absolute) {
  // An unresolved root must fail here, since any path starts with the empty text and the compare
  // below would accept it. The stored error is put back for GetLastError.
  if (root.resolved.empty()) {
    SetLastError(root.resolveError);
    return false;
  }
  absolute = FullFileSystemPathOf(wideTarget);
  if (absolute.empty()) {
    return false;
  }
  // Both sides end in a backslash, so D:\outer\a does not pass for the root D:\out\, while the
  // destination itself does.
  return WithFinalBackslash(absolute).compare(0, root.resolved.size(), root.resolved) == 0;
}

}  // namespace

bool EndsWithBackslashCharacter(const AnsiText& text) {
  return LastCharacterIs(text, kBackslash, CodePageRule::kCodePage936);
}

AnsiText ConvertEntryName(const AnsiText& entryName) {
  AnsiText converted = entryName;
  for (char& c : converted) {
    if (c == kSlash) {
      c = kBackslash;
    }
  }
  return converted;
}

AnsiText JoinTargetPath(const AnsiText& destination, const AnsiText& convertedName) {
  return WithBackslashCharacter(destination) + convertedName;
}

std::vector<AnsiText> NameComponents(const AnsiText& convertedName) {
  return SplitAtCharacter(convertedName, kBackslash, CodePageRule::kCodePage936,
                          FinalEmptyRun::kKept);
}

bool IsUnsafeComponent(const AnsiText& component) {
  return IsDotsAndSpacesClimb(component) || IsReservedDeviceName(component);
}

bool ResolvesInsideDestination(const AnsiText& destination, const AnsiText& targetPath) {
  std::wstring wideTarget;
  std::wstring absolute;
  const TargetRoot root = MakeTargetRoot(destination);
  return !root.wide.empty() && GbkToWideExact(targetPath, wideTarget) &&
         ResolvesInside(root, wideTarget, absolute);
}

TargetRoot MakeTargetRoot(const AnsiText& destination) {
  TargetRoot root;
  root.destination = destination;
  // Joining an empty name adds the separator the entries will get: "D:" becomes "D:\", the drive's
  // root and not its current directory.
  if (!GbkToWideExact(JoinTargetPath(destination, {}), root.wide)) {
    root.wide.clear();
    return root;
  }
  const std::wstring resolved = FullFileSystemPathOf(root.wide);
  if (resolved.empty()) {
    // Read before another call can replace it.
    root.resolveError = GetLastError();
    return root;
  }
  root.resolved = WithFinalBackslash(resolved);
  return root;
}

bool MakeTargetPath(const TargetRoot& root, const AnsiText& entryName, EntryTarget& target) {
  const AnsiText convertedName = ConvertEntryName(entryName);
  for (const AnsiText& component : NameComponents(convertedName)) {
    if (IsUnsafeComponent(component)) {
      return false;
    }
  }
  AnsiText candidate = JoinTargetPath(root.destination, convertedName);
  // The destination "\" and the entry "/srv/x" join to "\\srv\x", a UNC path that neither part
  // was.
  if (StartsWithTwoSeparators(candidate) && !StartsWithTwoSeparators(root.destination)) {
    return false;
  }
  std::wstring wideCandidate;
  std::wstring absolute;
  if (!FileSystemPathOf(candidate, wideCandidate) || root.wide.empty() ||
      !ResolvesInside(root, wideCandidate, absolute)) {
    return false;
  }
  // Filled only after every test has passed, so a refused entry leaves target as it was.
  target.path = std::move(candidate);
  target.wide = std::move(wideCandidate);
  target.absolute = std::move(absolute);
  return true;
}

bool MakeTargetPath(const AnsiText& destination, const AnsiText& entryName, AnsiText& targetPath,
                    std::wstring& wideTargetPath) {
  EntryTarget target;
  if (!MakeTargetPath(MakeTargetRoot(destination), entryName, target)) {
    return false;
  }
  targetPath = std::move(target.path);
  wideTargetPath = std::move(target.wide);
  return true;
}

bool MakeTargetPath(const AnsiText& destination, const AnsiText& entryName, AnsiText& targetPath) {
  std::wstring wideTargetPath;
  return MakeTargetPath(destination, entryName, targetPath, wideTargetPath);
}

AnsiText LandingPathOf(const AnsiText& destination, const AnsiText& entryName) {
  std::wstring joined;
  AnsiText landing;
  if (!GbkToWideExact(JoinTargetPath(destination, ConvertEntryName(entryName)), joined) ||
      !WideToGbkExact(FullFileSystemPathOf(joined), landing)) {
    return {};
  }
  return landing;
}
