#include "app/InstallerCommandLine.h"

#include <cwchar>
#include <string>

#include "text/TextConversion.h"

namespace {

constexpr wchar_t kSilentSwitch[] = L"/S";
constexpr wchar_t kDirectorySwitch[] = L"/D=";

bool IsSeparator(wchar_t c) {
  return c == L' ' || c == L'\t';
}

// Past the program's name: a quoted name ends at the closing quote (or the
// end of the line), an unquoted one at the first separator.
const wchar_t* SkipProgramName(const wchar_t* line) {
  if (*line == L'"') {
    const wchar_t* closing = std::wcschr(line + 1, L'"');
    return closing == nullptr ? line + std::wcslen(line) : closing + 1;
  }
  while (*line != L'\0' && !IsSeparator(*line))
    ++line;
  return line;
}

}  // namespace

InstallerOptions ParseInstallerCommandLine(const wchar_t* commandLine) {
  InstallerOptions options;
  if (commandLine == nullptr)
    return options;
  const wchar_t* at = SkipProgramName(commandLine);
  const std::size_t directorySwitchLength = std::wcslen(kDirectorySwitch);
  while (true) {
    while (IsSeparator(*at))
      ++at;
    if (*at == L'\0')
      break;
    if (std::wcsncmp(at, kDirectorySwitch, directorySwitchLength) == 0) {
      options.hasDirectory = true;
      const std::wstring directory(at + directorySwitchLength);
      options.directoryInGbk = WideToGbkExact(directory, options.directory);
      if (!options.directoryInGbk)
        options.directory = WideToText(WideBlockOfUnits(directory.data(), directory.size()));
      break;
    }
    const wchar_t* wordEnd = at;
    while (*wordEnd != L'\0' && !IsSeparator(*wordEnd))
      ++wordEnd;
    if (std::wstring(at, wordEnd) == kSilentSwitch)
      options.silent = true;
    at = wordEnd;
  }
  return options;
}
