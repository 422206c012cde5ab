#include "app/InstallerCommandLine.h"

#include <cstring>

namespace {

constexpr char kSilentSwitch[] = "/S";
constexpr char kDirectorySwitch[] = "/D=";

bool IsSeparator(char c) {
  return c == ' ' || c == '\t';
}

// Past the program's name: a quoted name ends at the closing quote (or the
// end of the line), an unquoted one at the first separator.
const char* SkipProgramName(const char* line) {
  if (*line == '"') {
    const char* closing = std::strchr(line + 1, '"');
    return closing == nullptr ? line + std::strlen(line) : closing + 1;
  }
  while (*line != '\0' && !IsSeparator(*line))
    ++line;
  return line;
}

}  // namespace

InstallerOptions ParseInstallerCommandLine(const char* commandLine) {
  InstallerOptions options;
  if (commandLine == nullptr)
    return options;
  const char* at = SkipProgramName(commandLine);
  const std::size_t directorySwitchLength = std::strlen(kDirectorySwitch);
  while (true) {
    while (IsSeparator(*at))
      ++at;
    if (*at == '\0')
      break;
    if (std::strncmp(at, kDirectorySwitch, directorySwitchLength) == 0) {
      options.hasDirectory = true;
      options.directory = AnsiText(at + directorySwitchLength);
      break;
    }
    const char* wordEnd = at;
    while (*wordEnd != '\0' && !IsSeparator(*wordEnd))
      ++wordEnd;
    if (AnsiText(at, wordEnd) == kSilentSwitch)
      options.silent = true;
    at = wordEnd;
  }
  return options;
}
