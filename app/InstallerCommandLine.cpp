#include "app/InstallerCommandLine.h"

#include <string>
#include <string_view>
#include <utility>

#include "installation/RunLog.h"
#include "text/SwitchLine.h"
#include "text/TextConversion.h"

namespace {

constexpr std::wstring_view kSilentSwitch = L"/S";
constexpr std::wstring_view kLogSwitch = L"/LOG=";
constexpr std::wstring_view kAllUsersSwitch = L"/ALLUSERS";
constexpr std::wstring_view kCurrentUserSwitch = L"/CURRENTUSER";
constexpr std::wstring_view kRepairSwitch = L"/REPAIR";
constexpr std::wstring_view kHelpSwitches[] = {L"/?", L"/H", L"/HELP"};

// The directory without one pair of double quotes around the whole of it.
std::wstring Unquoted(const std::wstring& directory) {
  // The length test keeps a lone quote from counting as both ends: one quote stays as it is, two
  // become the empty text.
  if (directory.size() >= 2 && directory.front() == L'"' && directory.back() == L'"')
    return directory.substr(1, directory.size() - 2);
  return directory;
}

bool IsHelpSwitch(std::wstring_view word) {
  for (const std::wstring_view name : kHelpSwitches) {
    if (IsSwitch(word, name))
      return true;
  }
  return false;
}

// Whether word is one of the switches that take no value, or "/D" or "/LOG"
// (a value's switch without its "="), as the name before a "=" or alone:
// such a word is a switch of this installer written wrong.
bool NamesAnInstallerSwitch(std::wstring_view word) {
  const std::wstring_view name = word.substr(0, word.find(L'='));
  return IsSwitch(name, kSilentSwitch) || IsSwitch(name, kAllUsersSwitch) ||
         IsSwitch(name, kRepairSwitch) || IsSwitch(name, kCurrentUserSwitch) ||
         IsHelpSwitch(name) || IsSwitch(name, L"/D") ||
         IsSwitch(name, kLogSwitch.substr(0, kLogSwitch.size() - 1));
}

// A log path a file can have: not empty, no double quote left in it.
bool IsLogPath(const std::wstring& path) {
  return !path.empty() && path.find(L'"') == std::wstring::npos;
}

void NoteFault(InstallerOptions& options, CommandLineFault fault, const std::wstring& word) {
  if (options.fault != CommandLineFault::kNone)
    return;
  options.fault = fault;
  options.faultyWord = word;
}

}  // namespace

InstallerOptions ParseInstallerCommandLine(const wchar_t* commandLine) {
  const SwitchLine line = SplitSwitchLine(commandLine);
  InstallerOptions options;
  bool allUsers = false;
  bool currentUser = false;
  for (const std::wstring& word : line.words) {
    if (IsSwitch(word, kSilentSwitch)) {
      options.silent = true;
    } else if (IsHelpSwitch(word)) {
      options.help = true;
    } else if (IsSwitch(word, kRepairSwitch)) {
      options.repair = true;
    } else if (IsSwitch(word, kAllUsersSwitch)) {
      allUsers = true;
      if (currentUser)
        NoteFault(options, CommandLineFault::kConflictingScopes, word);
    } else if (IsSwitch(word, kCurrentUserSwitch)) {
      currentUser = true;
      if (allUsers)
        NoteFault(options, CommandLineFault::kConflictingScopes, word);
    } else if (std::optional<std::wstring> log = SwitchValue(word, kLogSwitch)) {
      if (IsLogPath(*log))
        options.logPath = std::move(*log);
      else
        NoteFault(options, CommandLineFault::kMalformedSwitch, word);
    } else {
      NoteFault(options,
                NamesAnInstallerSwitch(word) ? CommandLineFault::kMalformedSwitch
                                             : CommandLineFault::kUnknownSwitch,
                word);
    }
  }
  if (allUsers && !currentUser)
    options.scope = InstallScope::kAllUsers;
  if (line.directory) {
    const std::wstring directory = Unquoted(*line.directory);
    options.hasDirectory = true;
    options.directoryInGbk = WideToGbkExact(directory, options.directory);
    if (!options.directoryInGbk)
      options.directory = WideToText(WideBlockOfUnits(directory.data(), directory.size()));
  }
  return options;
}

std::string CommandLineFaultLine(const InstallerOptions& options) {
  const std::string word = Utf8OfWide(options.faultyWord);
  switch (options.fault) {
    case CommandLineFault::kNone:
      return {};
    case CommandLineFault::kUnknownSwitch:
      return "command line: unknown switch " + word;
    case CommandLineFault::kMalformedSwitch:
      return "command line: malformed switch " + word;
    case CommandLineFault::kConflictingScopes:
      return "command line: /ALLUSERS and /CURRENTUSER together";
  }
  return {};
}
