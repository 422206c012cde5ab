#pragma once
// Test helpers for programs whose end matters: running a process (the test
// executable itself in a child role, or the installer) and finding its
// windows.

#include <windows.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

struct ChildRun {
  bool started = false;
  bool finished = false;  // false: still running at the deadline (then killed)
  DWORD exitCode = 0;
};

// Name and value of one environment variable.
using EnvironmentSetting = std::pair<std::wstring, std::wstring>;

// This process's environment with the settings replacing (or adding) their
// variables, as a block for CreateProcessW's CREATE_UNICODE_ENVIRONMENT.
std::wstring EnvironmentBlockWith(const std::vector<EnvironmentSetting>& settings);

// Starts commandLine in directory (empty: the current one), with this
// process's environment changed by the settings, calls whileRunning with the
// process id, then waits for the end.
ChildRun RunChild(const std::wstring& commandLine, const std::wstring& directory,
                  const std::function<void(DWORD processId)>& whileRunning = {},
                  DWORD waitMilliseconds = 60000,
                  const std::vector<EnvironmentSetting>& environment = {});

// A visible top-level window of the process, of the class (null: any) with a
// title containing titlePart (empty: any); null when none appears in time.
HWND WaitForProcessWindow(DWORD processId, const wchar_t* className, const std::wstring& titlePart,
                          DWORD waitMilliseconds = 30000);

// The text of a window and of all its descendants, joined by newlines.
std::wstring TextsOfWindow(HWND window);

std::wstring ThisExecutablePath();
std::wstring FolderOf(const std::wstring& path);  // without the last backslash

// True when the command line carries --child-role=role.
bool ChildRoleRequested(const wchar_t* role);

// Dispatches every message waiting in this thread's queue.
void PumpPendingMessages();
