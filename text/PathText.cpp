/*
 * Takes 8-bit paths apart and searches them, leaving name and extension finding to the shell path
 * functions and character stepping to text/DbcsPath.h. Those shell functions take zero-terminated
 * strings, so their input is first copied up to its first zero. FileNameOf builds on ExtensionOf
 * to cut the extension off the part it found.
 */
#include "text/PathText.h"

#include <windows.h>
#include <shlwapi.h>

#include "text/DbcsPath.h"

namespace {

constexpr char kBackslash = '\\';

char FoldAscii(char c) {
  if (c >= 'A' && c <= 'Z') {
    return static_cast<char>(c - 'A' + 'a');
  }
  return c;
}

bool MatchesAt(const AnsiText& text, std::size_t at, const AnsiText& part, bool ignoreCase) {
  // Tested first, so that the indexing below stays inside text.
  if (at + part.size() > text.size()) {
    return false;
  }
  for (std::size_t i = 0; i < part.size(); ++i) {
    char a = text[at + i];
    char b = part[i];
    if (ignoreCase) {
      a = FoldAscii(a);
      b = FoldAscii(b);
    }
    if (a != b) {
      return false;
    }
  }
  return true;
}

}  // namespace

AnsiText EnsureTrailingBackslash(const AnsiText& text) {
  if (LastByteIs(text, kBackslash)) {
    return text;
  }
  return text + kBackslash;
}

AnsiText ExtensionOf(const AnsiText& path) {
  // PathFindExtensionA answers a pointer into the path: to the dot, or to
  // the terminating zero when there is no extension.
  const AnsiText text(path.c_str());
  const char* extension = PathFindExtensionA(text.c_str());
  if (extension == nullptr) {
    return {};
  }
  return AnsiText(extension);
}

AnsiText FileNameOf(const AnsiText& path, bool withExtension) {
  const AnsiText text(path.c_str());
  const char* name = PathFindFileNameA(text.c_str());
  if (name == nullptr) {
    return {};
  }
  const AnsiText part(name);
  // For "C:\dir\" PathFindFileNameA answers "dir\", which names a folder, so the result is empty.
  if (part.empty() || LastByteIs(part, kBackslash)) {
    return {};
  }
  if (withExtension) {
    return part;
  }
  // Only the last extension goes: "a.tar.gz" loses 3 bytes and becomes "a.tar".
  const std::size_t extensionLength = ExtensionOf(part).size();
  return part.substr(0, part.size() - extensionLength);
}

bool ContainsText(const AnsiText& text, const AnsiText& part, bool ignoreCase) {
  // An empty part is found even in an empty text, where the loop below would not run.
  if (part.empty()) {
    return true;
  }
  for (std::size_t at = 0; at < text.size();
       at += CharacterLength(text, at, CodePageRule::kFixedGbk)) {
    if (MatchesAt(text, at, part, ignoreCase)) {
      return true;
    }
  }
  return false;
}

std::vector<AnsiText> SplitPathSegments(const AnsiText& text) {
  return SplitAtCharacter(text, kBackslash, CodePageRule::kFixedGbk, FinalEmptyRun::kDropped);
}
