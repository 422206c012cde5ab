#pragma once
// How the programs of this product cut their command line, in the usual
// convention of Windows installers: the program's own name first (in double
// quotes, or up to the first space or tab), then words separated by spaces
// and tabs, and "/D=" taking everything after it up to the end of the line,
// as it is (no quotes, spaces kept), so that it must come last. The line is
// the UTF-16 one (GetCommandLineW).

#include <optional>
#include <string>
#include <vector>

struct SwitchLine {
  std::vector<std::wstring> words;        // the words between the name and "/D="
  std::optional<std::wstring> directory;  // the text after "/D=", when it was given
};

// Null reads as the empty line.
SwitchLine SplitSwitchLine(const wchar_t* commandLine);
