/*
 * Turns the raw command line into InstallerOptions: SplitSwitchLine cuts it, the loop takes the
 * switches that are words of their own, and the directory is converted last, in a substitute form
 * when it has no exact GBK one.
 */
#include "app/InstallerCommandLine.h"

#include <string>
#include <utility>

#include "text/SwitchLine.h"
#include "text/TextConversion.h"

namespace {

// The directory without one pair of double quotes around the whole of it.
std::wstring Unquoted(const std::wstring& directory) {
  // The length test keeps a lone quote from counting as both ends: one quote stays as it is, two
  // become the empty text.
  if (directory.size() >= 2 && directory.front() == L'"' && directory.back() == L'"')
    return directory.substr(1, directory.size() - 2);
  return directory;
}

}  // namespace

InstallerOptions ParseInstallerCommandLine(const wchar_t* commandLine) {
  const SwitchLine line = SplitSwitchLine(commandLine);
  InstallerOptions options;
  for (const std::wstring& word : line.words) {
    if (word == L"/S")
      options.silent = true;
    else if (std::optional<std::wstring> log = SwitchValue(word, L"/LOG="))
      options.logPath = std::move(*log);
  }
  if (line.directory) {
    const std::wstring directory = Unquoted(*line.directory);
    options.hasDirectory = true;
    options.directoryInGbk = WideToGbkExact(directory, options.directory);
    if (!options.directoryInGbk)
      options.directory = WideToText(WideBlockOfUnits(directory.data(), directory.size()));
  }
  return options;
}
