#include "text/PathText.h"

#include <windows.h>
#include <shlwapi.h>

namespace {

constexpr char kBackslash = '\\';

// Length in bytes of the character that starts at `at`.
std::size_t CharacterLength(const AnsiText& text, std::size_t at) {
  const auto byte = static_cast<unsigned char>(text[at]);
  if (byte >= 0x80 && at + 1 < text.size()) {
    return 2;
  }
  return 1;
}

char FoldAscii(char c) {
  if (c >= 'A' && c <= 'Z') {
    return static_cast<char>(c - 'A' + 'a');
  }
  return c;
}

bool MatchesAt(const AnsiText& text, std::size_t at, const AnsiText& part, bool ignoreCase) {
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
  if (!text.empty() && text.back() == kBackslash) {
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
  if (part.empty() || part.back() == kBackslash) {
    return {};
  }
  if (withExtension) {
    return part;
  }
  const std::size_t extensionLength = ExtensionOf(part).size();
  return part.substr(0, part.size() - extensionLength);
}

bool ContainsText(const AnsiText& text, const AnsiText& part, bool ignoreCase) {
  if (part.empty()) {
    return true;
  }
  for (std::size_t at = 0; at < text.size(); at += CharacterLength(text, at)) {
    if (MatchesAt(text, at, part, ignoreCase)) {
      return true;
    }
  }
  return false;
}

std::vector<AnsiText> SplitPathSegments(const AnsiText& text) {
  std::vector<AnsiText> segments;
  std::size_t cut = 0;
  std::size_t at = 0;
  while (at < text.size()) {
    if (text[at] == kBackslash) {
      segments.push_back(text.substr(cut, at - cut));
      ++at;
      cut = at;
      continue;
    }
    at += CharacterLength(text, at);
  }
  if (cut < text.size()) {
    segments.push_back(text.substr(cut));
  }
  return segments;
}
