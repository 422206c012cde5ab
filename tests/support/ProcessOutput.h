#pragma once
// A program run to its end with its standard output read through a pipe, as
// a developer's console would show it.

#include <windows.h>

#include <string>

struct ProcessOutput {
  bool started = false;
  DWORD exitCode = 0xCCCCCCCC;
  std::string output;  // the bytes it wrote to standard output, carriage returns dropped
};

// Starts commandLine (no application name: the first word names the
// program, as a console starts it), with standard error and input those of
// this process, and reads its output until it ends.
ProcessOutput RunForOutput(std::string commandLine);
