// bench-trace PROGRAM [ARGUMENTS]: runs one process with the step trace
// (win/StepTrace.h) asked for, waits for it and prints where its time went,
// from this process's CreateProcess to the end of the process, one line a
// step: "<ms since CreateProcess> <ms since the line before> <step>". The
// trace file is the one NORVANE_STEP_TRACE names, which the program
// inherits; it is deleted first, so a program that writes none shows only
// this side's lines. This side's own: "CreateProcess called", "the process
// object made" (the process's creation time, GetProcessTimes, placed on the
// counter by a reading of both clocks taken just before), "CreateProcess
// returned" and, last, "the process ended" (its handle signalled). The
// lines come in the order of their times. Exits with the program's exit
// code, or 2 when it could not be started or the variable is not set.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "win/UniqueHandle.h"

namespace {

struct Step {
  double ms;         // since CreateProcess was called
  std::string name;  // the step that ended then
};

// The command line after this program's own name: the program's.
const wchar_t* CommandLineAfterOwnName() {
  const wchar_t* line = GetCommandLineW();
  if (*line == L'"') {
    ++line;
    while (*line != L'\0' && *line != L'"')
      ++line;
    if (*line == L'"')
      ++line;
  } else {
    while (*line != L'\0' && *line != L' ' && *line != L'\t')
      ++line;
  }
  while (*line == L' ' || *line == L'\t')
    ++line;
  return line;
}

LONGLONG Now() {
  LARGE_INTEGER now;
  QueryPerformanceCounter(&now);
  return now.QuadPart;
}

LONGLONG FileTimeCount(const FILETIME& time) {
  return (static_cast<LONGLONG>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
}

// The child's marks from its trace file, each on this side's scale.
void ReadTrace(const wchar_t* path, LONGLONG start, double frequency, std::vector<Step>& steps) {
  FILE* file = _wfopen(path, L"rb");
  if (file == nullptr)
    return;
  char line[256];
  while (std::fgets(line, sizeof line, file) != nullptr) {
    line[std::strcspn(line, "\r\n")] = '\0';
    char* rest = nullptr;
    const long long count = std::strtoll(line, &rest, 10);
    if (rest == line || *rest != ' ')
      continue;
    steps.push_back({(count - start) * 1000.0 / frequency, rest + 1});
  }
  std::fclose(file);
}

}  // namespace

int main() {
  wchar_t tracePath[MAX_PATH];
  const DWORD length = GetEnvironmentVariableW(L"NORVANE_STEP_TRACE", tracePath, MAX_PATH);
  const wchar_t* const programLine = CommandLineAfterOwnName();
  if (length == 0 || length >= MAX_PATH || *programLine == L'\0') {
    std::fprintf(stderr, "usage: NORVANE_STEP_TRACE=FILE bench-trace PROGRAM [ARGUMENTS]\n");
    return 2;
  }
  DeleteFileW(tracePath);
  std::wstring line = programLine;
  LARGE_INTEGER frequencyCounts;
  QueryPerformanceFrequency(&frequencyCounts);
  const double frequency = static_cast<double>(frequencyCounts.QuadPart);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION started{};
  FILETIME clockBefore;
  GetSystemTimePreciseAsFileTime(&clockBefore);
  const LONGLONG start = Now();
  if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                      &started)) {
    std::fprintf(stderr, "bench-trace: the program could not be started (error %lu)\n",
                 GetLastError());
    return 2;
  }
  const LONGLONG returned = Now();
  const UniqueHandle process(started.hProcess);
  const UniqueHandle thread(started.hThread);
  WaitForSingleObject(process.Get(), INFINITE);
  const LONGLONG ended = Now();
  DWORD exitCode = 2;
  GetExitCodeProcess(process.Get(), &exitCode);

  std::vector<Step> steps;
  steps.push_back({0.0, "CreateProcess called"});
  FILETIME created, exited, kernel, user;
  if (GetProcessTimes(process.Get(), &created, &exited, &kernel, &user))
    steps.push_back({(FileTimeCount(created) - FileTimeCount(clockBefore)) / 10000.0,
                     "the process object made"});
  steps.push_back({(returned - start) * 1000.0 / frequency, "CreateProcess returned"});
  ReadTrace(tracePath, start, frequency, steps);
  steps.push_back({(ended - start) * 1000.0 / frequency, "the process ended"});
  std::stable_sort(steps.begin(), steps.end(),
                   [](const Step& a, const Step& b) { return a.ms < b.ms; });
  double before = 0.0;
  for (const Step& step : steps) {
    std::printf("%.3f %.3f %s\n", step.ms, step.ms - before, step.name.c_str());
    before = step.ms;
  }
  return static_cast<int>(exitCode);
}
