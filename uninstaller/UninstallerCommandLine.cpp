#include "uninstaller/UninstallerCommandLine.h"

#include <string_view>

namespace {

constexpr std::wstring_view kSilentSwitch = L"/S";
constexpr std::wstring_view kFinishSwitch = L"/FINISH=";
constexpr std::wstring_view kDirectorySwitch = L"/D=";

bool IsSeparator(wchar_t c) {
  return c == L' ' || c == L'\t';
}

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

std::optional<std::uintptr_t> DecimalNumber(std::wstring_view digits) {
  if (digits.empty() || digits.size() > 9)
    return std::nullopt;
  std::uintptr_t value = 0;
  for (const wchar_t digit : digits) {
    if (digit < L'0' || digit > L'9')
      return std::nullopt;
    value = value * 10 + static_cast<std::uintptr_t>(digit - L'0');
  }
  return value;
}

}  // namespace

UninstallerOptions ParseUninstallerCommandLine(const wchar_t* commandLine) {
  UninstallerOptions options;
  if (commandLine == nullptr)
    return options;
  std::wstring_view rest(commandLine);
  rest.remove_prefix(ProgramNameEnd(rest));
  while (true) {
    while (!rest.empty() && IsSeparator(rest[0]))
      rest.remove_prefix(1);
    if (rest.empty())
      break;
    if (rest.starts_with(kDirectorySwitch)) {
      options.productFolder = rest.substr(kDirectorySwitch.size());
      break;
    }
    std::size_t wordEnd = 0;
    while (wordEnd < rest.size() && !IsSeparator(rest[wordEnd]))
      ++wordEnd;
    const std::wstring_view word = rest.substr(0, wordEnd);
    if (word == kSilentSwitch)
      options.silent = true;
    else if (word.starts_with(kFinishSwitch))
      options.originalProcess = DecimalNumber(word.substr(kFinishSwitch.size()));
    rest.remove_prefix(wordEnd);
  }
  return options;
}
