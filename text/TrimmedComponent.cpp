/*
 * Cuts a wide path at its separators and stops at the first piece ending in a space or dot.
 */
#include "text/TrimmedComponent.h"

namespace {

bool IsSeparator(wchar_t c) {
  return c == L'\\' || c == L'/';
}

bool IsTrimmed(std::wstring_view component) {
  if (component.empty() || component == L"." || component == L"..")
    return false;
  const wchar_t last = component.back();
  return last == L' ' || last == L'.';
}

}  // namespace

bool HasTrimmedComponent(std::wstring_view path) {
  std::size_t start = 0;
  // Runs one step past the end to test the last component too: in "a\b." the piece "b." closes at
  // 4.
  for (std::size_t at = 0; at <= path.size(); ++at) {
    if (at < path.size() && !IsSeparator(path[at]))
      continue;
    if (IsTrimmed(path.substr(start, at - start)))
      return true;
    start = at + 1;
  }
  return false;
}
