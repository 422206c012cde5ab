#include "text/SwitchLine.h"

#include <string_view>

namespace {

constexpr std::wstring_view kDirectorySwitch = L"/D=";

wchar_t FoldedCase(wchar_t c) {
  return c >= L'a' && c <= L'z' ? static_cast<wchar_t>(c - L'a' + L'A') : c;
}

bool IsSeparator(wchar_t c) {
  return c == L' ' || c == L'\t';
}

// Past the program's name: a quoted name ends at the closing quote (or the
// end of the line), an unquoted one at the first separator.
std::size_t ProgramNameEnd(std::wstring_view line) {
  if (!line.empty() && line[0] == L'"') {
    const std::size_t closing = line.find(L'"', 1);
    return closing == std::wstring_view::npos ? line.size() : closing + 1;
  }
  std::size_t end = 0;
  while (end < line.size() && !IsSeparator(line[end]))
    ++end;
  return end;
}

}  // namespace

SwitchLine SplitSwitchLine(const wchar_t* commandLine) {
  SwitchLine line;
  if (commandLine == nullptr)
    return line;
  std::wstring_view rest(commandLine);
  rest.remove_prefix(ProgramNameEnd(rest));
  while (true) {
    while (!rest.empty() && IsSeparator(rest[0]))
      rest.remove_prefix(1);
    if (rest.empty())
      break;
    if (StartsWithSwitch(rest, kDirectorySwitch)) {
      line.directory = std::wstring(rest.substr(kDirectorySwitch.size()));
      break;
    }
    std::size_t wordEnd = 0;
    bool quoted = false;
    while (wordEnd < rest.size() && (quoted || !IsSeparator(rest[wordEnd]))) {
      if (rest[wordEnd] == L'"')
        quoted = !quoted;
      ++wordEnd;
    }
    line.words.emplace_back(rest.substr(0, wordEnd));
    rest.remove_prefix(wordEnd);
  }
  return line;
}

std::wstring_view SwitchesOf(const wchar_t* commandLine) {
  if (commandLine == nullptr)
    return {};
  const std::wstring_view line(commandLine);
  return line.substr(ProgramNameEnd(line));
}

bool IsSwitch(std::wstring_view word, std::wstring_view name) {
  return word.size() == name.size() && StartsWithSwitch(word, name);
}

bool StartsWithSwitch(std::wstring_view word, std::wstring_view name) {
  if (word.size() < name.size())
    return false;
  for (std::size_t i = 0; i < name.size(); ++i) {
    if (FoldedCase(word[i]) != FoldedCase(name[i]))
      return false;
  }
  return true;
}

std::optional<std::wstring> SwitchValue(const std::wstring& word, std::wstring_view name) {
  if (!StartsWithSwitch(word, name))
    return std::nullopt;
  std::wstring_view value = std::wstring_view(word).substr(name.size());
  if (value.size() >= 2 && value.front() == L'"' && value.back() == L'"')
    value = value.substr(1, value.size() - 2);
  return std::wstring(value);
}
