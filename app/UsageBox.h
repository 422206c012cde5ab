#pragma once
// The installer's usage box: the switches and the exit codes in the
// installer's own GBK texts, caption "Norvane安装包", one OK button, as the
// usage boxes of other Windows setup programs. /? (/H, /HELP) shows it with
// the information icon; a faulty command line without /S shows it with the
// error icon, its first line naming the fault (InstallerCommandLine.h), so
// that a person who typed the line sees what is wrong and what is right.
// The exit codes listed are installation/ExitCodes.h's table, each with its
// words here.

#include <cstdint>
#include <string>

#include "app/InstallerCommandLine.h"

// The box's text, UTF-16, lines ended by CR LF (none after the last): the
// fault's line and an empty line when there is a fault, the usage line, the
// switches (name, two spaces, words), two notes (any case; /D= naming the
// product folder), the exit codes of the table in its order, each as its
// number, a tab and its words (a code without words here shows its number
// alone). The tab lines up the words: four digits stay short of the first
// tab stop in any box font.
std::wstring UsageText(const InstallerOptions& options);

// The words of an exit code of NorvaneSetup.exe in the box, GBK; null for a
// code without words.
const char* UsageWordsOfExitCode(std::int32_t exitCode);

// Shows the box (MessageBoxW, no owner, task-modal) until it is closed.
void ShowUsageBox(const InstallerOptions& options);
