#pragma once
// How the programs of this product cut their command line, in the usual
// convention of Windows installers: the program's own name first (in double
// quotes, or up to the first space or tab), then words separated by spaces
// and tabs, and "/D=" taking everything after it up to the end of the line,
// as it is (no quotes, spaces kept), so that it must come last. A space or
// tab between two double quotes belongs to its word, so that a switch's value
// may hold one when quoted (/LOG="C:\a b\x.log"); the quotes stay in the
// word. The line is the UTF-16 one (GetCommandLineW).
//
// Switch names are matched without regard to case, as Windows' own programs
// match theirs (/s is /S, /d= is /D=): only the ASCII letters A-Z and a-z
// are folded, since every switch name is ASCII.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct SwitchLine {
  std::vector<std::wstring> words;        // the words between the name and "/D="
  std::optional<std::wstring> directory;  // the text after "/D=", when it was given
};

// Null reads as the empty line.
SwitchLine SplitSwitchLine(const wchar_t* commandLine);

// The line after the program's name, as it stands (its leading separators
// kept): what a program passes on unchanged when it starts itself again.
std::wstring_view SwitchesOf(const wchar_t* commandLine);

// Whether word is the switch `name` (for example L"/S"), in any case.
bool IsSwitch(std::wstring_view word, std::wstring_view name);

// Whether word starts with `name` (for example L"/LOG="), in any case.
bool StartsWithSwitch(std::wstring_view word, std::wstring_view name);

// The value of a word "NAME=value" whose start is `name` (for example
// L"/LOG=", in any case): the rest of the word, with one pair of double
// quotes around the whole of it taken off; nullopt for any other word.
std::optional<std::wstring> SwitchValue(const std::wstring& word, std::wstring_view name);
