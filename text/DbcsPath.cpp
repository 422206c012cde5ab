/*
 * Scans 8-bit paths from their first byte, because a byte alone does not tell whether it is the
 * second half of a character. IsLeadByte decides by the given rule, CharacterLength turns that
 * into a step of 1 or 2, and the search and split loops advance by it. LastByteIs and
 * ReachesAnsiPathLimit skip the scan and look at bytes alone.
 */
#include "text/DbcsPath.h"

bool IsLeadByte(unsigned char byte, CodePageRule rule) {
  if (rule == CodePageRule::kFixedGbk) {
    return byte >= 0x80;
  }
  return byte >= 0x81 && byte <= 0xFE;
}

std::size_t CharacterLength(const AnsiText& text, std::size_t at, CodePageRule rule) {
  if (IsLeadByte(static_cast<unsigned char>(text[at]), rule) && at + 1 < text.size()) {
    return 2;
  }
  return 1;
}

bool LastByteIs(const AnsiText& text, char byte) {
  return !text.empty() && text.back() == byte;
}

bool LastCharacterIs(const AnsiText& text, char character, CodePageRule rule) {
  std::size_t last = AnsiText::npos;
  for (std::size_t at = 0; at < text.size(); at += CharacterLength(text, at, rule)) {
    last = at;
  }
  // A two-byte character at the end leaves last at size - 2, so the size test rejects it.
  return last != AnsiText::npos && last + 1 == text.size() && text[last] == character;
}

std::size_t LastCharacterBefore(const AnsiText& text, std::size_t end, char character,
                                CodePageRule rule) {
  std::size_t found = AnsiText::npos;
  for (std::size_t at = 0; at < end && at < text.size(); at += CharacterLength(text, at, rule)) {
    if (text[at] == character) {
      found = at;
    }
  }
  return found;
}

std::vector<AnsiText> SplitAtCharacter(const AnsiText& text, char separator, CodePageRule rule,
                                       FinalEmptyRun finalEmptyRun) {
  std::vector<AnsiText> runs;
  std::size_t cut = 0;
  std::size_t at = 0;
  while (at < text.size()) {
    if (text[at] == separator) {
      runs.push_back(text.substr(cut, at - cut));
      ++at;
      cut = at;
      continue;
    }
    at += CharacterLength(text, at, rule);
  }
  // After "a\" cut equals the size, 2: kKept adds an empty run, kDropped leaves just "a".
  if (cut < text.size() || finalEmptyRun == FinalEmptyRun::kKept) {
    runs.push_back(text.substr(cut));
  }
  return runs;
}

bool ReachesAnsiPathLimit(const AnsiText& path) {
  return path.size() >= kAnsiPathLimit;
}
