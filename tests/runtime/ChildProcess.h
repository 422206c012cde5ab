#pragma once
// Test helpers for programs whose end matters: running a process (the test
// executable itself in a child role, or the installer) and finding its
// windows.

#include <windows.h>

#include <functional>
#include <string>

struct ChildRun {
  bool started = false;
  bool finished = false;  // false: still running at the deadline (then killed)
  DWORD exitCode = 0;
};

// Starts commandLine in directory (empty: the current one), calls
// whileRunning with the process id, then waits for the end.
ChildRun RunChild(const std::wstring& commandLine, const std::wstring& directory,
                  const std::function<void(DWORD processId)>& whileRunning = {},
                  DWORD waitMilliseconds = 60000);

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
