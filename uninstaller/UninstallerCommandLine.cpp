/*
 * Turns the command line into an UninstallerOptions by testing the split words one after another
 * against the switches, the first match deciding what a word sets. A /FINISH= list is taken whole
 * or not at all, and a non-empty one makes UninstallerMain run as the finishing copy.
 */
#include "uninstaller/UninstallerCommandLine.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "installation/ProductFiles.h"
#include "text/SwitchLine.h"

namespace {

constexpr std::wstring_view kSilentSwitch = L"/S";
constexpr std::wstring_view kFinishSwitch = L"/FINISH=";
constexpr std::wstring_view kLogSwitch = L"/LOG=";

std::optional<std::uintptr_t> DecimalNumber(std::wstring_view digits) {
  // Nine digits give at most 999999999, which fits even a 32-bit uintptr_t, so the loop below
  // cannot overflow; ten digits could.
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

std::vector<std::uintptr_t> HandleList(std::wstring_view list) {
  std::vector<std::uintptr_t> handles;
  while (true) {
    const std::size_t comma = list.find(L',');
    // With no comma left, substr takes the rest. An empty piece fails the whole list: "12,,8" and
    // "12,8," both give no handles.
    const std::optional<std::uintptr_t> number = DecimalNumber(list.substr(0, comma));
    if (!number)
      return {};
    handles.push_back(*number);
    if (comma == std::wstring_view::npos)
      break;
    list.remove_prefix(comma + 1);
  }
  if (handles.size() < 2)
    return {};
  return handles;
}

}  // namespace

UninstallerOptions ParseUninstallerCommandLine(const wchar_t* commandLine) {
  const SwitchLine line = SplitSwitchLine(commandLine);
  UninstallerOptions options;
  // A later word replaces an earlier one's value, so a malformed second /FINISH= empties the list
  // the first had filled.
  for (const std::wstring& word : line.words) {
    if (IsSwitch(word, kSilentSwitch))
      options.silent = true;
    else if (IsSwitch(word, kLeftoversSwitch))
      options.finishLeftovers = true;
    else if (StartsWithSwitch(word, kFinishSwitch))
      options.finishHandles = HandleList(std::wstring_view(word).substr(kFinishSwitch.size()));
    else if (std::optional<std::wstring> log = SwitchValue(word, kLogSwitch))
      options.logPath = std::move(*log);
  }
  return options;
}
