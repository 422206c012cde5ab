/*
 * Turns an archive entry's name into the path it is extracted to, or refuses it. MakeTargetPath
 * converts the slashes, checks each component as written, joins the name to the destination, and
 * then has Windows resolve both paths to compare them. The component checks run on the unresolved
 * name because resolution can trim dots and spaces. The caller's targetPath changes only when
 * every check has passed.
 */
#include "archive/TargetPath.h"

#include <windows.h>

#include <array>
#include <string_view>
#include <utility>

namespace {

constexpr char kBackslash = '\\';
constexpr char kSlash = '/';

char UpperAscii(char c) {
  if (c >= 'a' && c <= 'z') {
    return static_cast<char>(c - 'a' + 'A');
  }
  return c;
}

// True for two or more dots with nothing but spaces around them: "..", ". ." and "..." match,
// while ".", " " and "..a" do not.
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
  // Without a dot, find gives npos and the whole component is taken. "con .txt" becomes "con ",
  // then "con", then "CON".
  AnsiText stem = component.substr(0, component.find('.'));
  while (!stem.empty() && stem.back() == ' ') {
    stem.pop_back();
  }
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
  if (stem.size() == 4 && (stem.compare(0, 3, "COM") == 0 || stem.compare(0, 3, "LPT") == 0)) {
    // "lpt1.txt" is caught here; "COM0" and "COM10" are not.
    return stem[3] >= '1' && stem[3] <= '9';
  }
  return false;
}

bool StartsWithTwoSeparators(const AnsiText& path) {
  const auto isSeparator = [](char c) { return c == kBackslash || c == kSlash; };
  return path.size() >= 2 && isSeparator(path[0]) && isSeparator(path[1]);
}

// GetFullPathNameA with a buffer as large as it asks for; empty on failure.
AnsiText FullPathOf(const AnsiText& path) {
  AnsiText buffer(MAX_PATH, '\0');
  for (int attempt = 0; attempt < 3; ++attempt) {
    const DWORD length =
        GetFullPathNameA(path.c_str(), static_cast<DWORD>(buffer.size()), buffer.data(), nullptr);
    if (length == 0) {
      return {};
    }
    // On success the length leaves out the terminating null, so it is below the buffer size;
    // otherwise it is the size needed, null included, for the next attempt.
    if (length < buffer.size()) {
      buffer.resize(length);
      return buffer;
    }
    buffer.assign(length, '\0');
  }
  return {};
}

AnsiText WithBackslashCharacter(const AnsiText& text) {
  return EndsWithBackslashCharacter(text) ? text : text + kBackslash;
}

}  // namespace

bool EndsWithBackslashCharacter(const AnsiText& text) {
  // In a double-byte code page such as 936 the backslash byte can also be a trail byte, so looking
  // at the last byte alone would not do.
  return LastCharacterIs(text, kBackslash, CodePageRule::kProcessAnsi);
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
  return SplitAtCharacter(convertedName, kBackslash, CodePageRule::kProcessAnsi,
                          FinalEmptyRun::kKept);
}

// An empty component, as a name ending in a backslash gives, passes both checks, so directory
// entries are not refused for it.
bool IsUnsafeComponent(const AnsiText& component) {
  return IsDotsAndSpacesClimb(component) || IsReservedDeviceName(component);
}

bool ResolvesInsideDestination(const AnsiText& destination, const AnsiText& targetPath) {
  // Joining an empty name adds the backslash first: "D:" is resolved as "D:\" and not as the
  // current directory of that drive.
  const AnsiText resolvedDestination = FullPathOf(JoinTargetPath(destination, {}));
  const AnsiText resolvedTarget = FullPathOf(targetPath);
  if (resolvedDestination.empty() || resolvedTarget.empty()) {
    return false;
  }
  // The closing backslash keeps "D:\out2\a" from matching "D:\out". The target gets one too, so
  // the destination folder itself counts as inside.
  const AnsiText inside = WithBackslashCharacter(resolvedDestination);
  return WithBackslashCharacter(resolvedTarget).compare(0, inside.size(), inside) == 0;
}

bool MakeTargetPath(const AnsiText& destination, const AnsiText& entryName, AnsiText& targetPath) {
  const AnsiText convertedName = ConvertEntryName(entryName);
  for (const AnsiText& component : NameComponents(convertedName)) {
    if (IsUnsafeComponent(component)) {
      return false;
    }
  }
  AnsiText candidate = JoinTargetPath(destination, convertedName);
  if (ReachesAnsiPathLimit(candidate)) {
    return false;
  }
  // Destination "\" and entry "/srv/a" would join to "\\srv\a", a network path the destination did
  // not ask for.
  if (StartsWithTwoSeparators(candidate) && !StartsWithTwoSeparators(destination)) {
    return false;
  }
  if (!ResolvesInsideDestination(destination, candidate)) {
    return false;
  }
  targetPath = std::move(candidate);
  return true;
}
