/*
 * Runs a child process under a deadline and looks into its windows from outside. RunChild starts
 * the process, hands its id to a callback and then waits; the callback can pass that id to
 * WaitForProcessWindow, and the window found to TextsOfWindow. The enumeration callbacks keep
 * their state in objects on the caller's stack, passed through LPARAM. ChildRoleRequested is the
 * child's side: it tells from the command line whether this process was started for a given role.
 */
#include "tests/runtime/ChildProcess.h"

#include "win/UniqueHandle.h"

#include <vector>

namespace {

// What MatchWindow looks for and where it leaves the result. The pointers are borrowed and need to
// last only for one EnumWindows call. className may be null, titlePart may not.
struct WindowSearch {
  DWORD processId;
  const wchar_t* className;
  const std::wstring* titlePart;
  HWND found;
};

// Returns TRUE to go on to the next window and FALSE to end the enumeration at the first match.
BOOL CALLBACK MatchWindow(HWND window, LPARAM parameter) {
  auto* search = reinterpret_cast<WindowSearch*>(parameter);
  DWORD owner = 0;
  GetWindowThreadProcessId(window, &owner);
  if (owner != search->processId || !IsWindowVisible(window))
    return TRUE;
  if (search->className != nullptr) {
    wchar_t name[128] = {};
    GetClassNameW(window, name, 128);
    if (std::wstring(name) != search->className)
      return TRUE;
  }
  wchar_t title[512] = {};
  GetWindowTextW(window, title, 512);
  // An empty titlePart is found at position 0 of any title, so it matches every window.
  if (std::wstring(title).find(*search->titlePart) == std::wstring::npos)
    return TRUE;
  search->found = window;
  return FALSE;
}

BOOL CALLBACK CollectText(HWND window, LPARAM parameter) {
  auto* texts = reinterpret_cast<std::wstring*>(parameter);
  wchar_t text[1024] = {};
  GetWindowTextW(window, text, 1024);
  *texts += text;
  *texts += L"\n";
  return TRUE;
}

}  // namespace

std::wstring EnvironmentBlockWith(const std::vector<EnvironmentSetting>& settings) {
  // Names compare without regard to case, as Windows treats them.
  auto sameName = [](const std::wstring& entry, const std::wstring& name) {
    // The '=' must come right after the name, so a setting for TEMP leaves TEMPDIR=... alone. The
    // length test comes first and keeps the index in range.
    return entry.size() > name.size() && entry[name.size()] == L'=' &&
           CompareStringOrdinal(entry.c_str(), static_cast<int>(name.size()), name.c_str(),
                                static_cast<int>(name.size()), TRUE) == CSTR_EQUAL;
  };
  std::vector<std::wstring> entries;
  wchar_t* current = GetEnvironmentStringsW();
  // The block is a run of null-terminated strings ended by an empty one; the + 1 steps over each
  // terminator.
  for (const wchar_t* entry = current; entry != nullptr && *entry != L'\0';
       entry += wcslen(entry) + 1) {
    std::wstring text(entry);
    bool replaced = false;
    for (const EnvironmentSetting& setting : settings)
      replaced = replaced || sameName(text, setting.first);
    if (!replaced)
      entries.push_back(text);
  }
  if (current != nullptr)
    FreeEnvironmentStringsW(current);
  for (const EnvironmentSetting& setting : settings)
    entries.push_back(setting.first + L"=" + setting.second);
  std::wstring block;
  for (const std::wstring& entry : entries) {
    block += entry;
    block += L'\0';
  }
  // One more null ends the whole block.
  block += L'\0';
  return block;
}

ChildRun RunChild(const std::wstring& commandLine, const std::wstring& directory,
                  const std::function<void(DWORD)>& whileRunning, DWORD waitMilliseconds,
                  const std::vector<EnvironmentSetting>& environment) {
  ChildRun run;
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION process{};
  // CreateProcessW may write into its command line, so it gets a writable copy.
  std::vector<wchar_t> line(commandLine.begin(), commandLine.end());
  line.push_back(L'\0');
  std::wstring block;
  if (!environment.empty())
    block = EnvironmentBlockWith(environment);
  // With no application name given, the program is the first token of the line, so a path with
  // spaces needs quotes. A null block lets the child inherit this process's environment.
  if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, CREATE_UNICODE_ENVIRONMENT,
                      block.empty() ? nullptr : block.data(),
                      directory.empty() ? nullptr : directory.c_str(), &startup, &process)) {
    return run;
  }
  run.started = true;
  const UniqueHandle thread(process.hThread);
  const UniqueHandle child(process.hProcess);
  // Runs on this thread before the wait, so the time it takes is not counted against
  // waitMilliseconds.
  if (whileRunning)
    whileRunning(process.dwProcessId);
  if (WaitForSingleObject(process.hProcess, waitMilliseconds) == WAIT_OBJECT_0) {
    run.finished = true;
    GetExitCodeProcess(process.hProcess, &run.exitCode);
  } else {
    // A killed child leaves finished false and exitCode 0, so callers must look at finished before
    // trusting the code.
    TerminateProcess(process.hProcess, 1);
    WaitForSingleObject(process.hProcess, 5000);
  }
  return run;
}

HWND WaitForProcessWindow(DWORD processId, const wchar_t* className, const std::wstring& titlePart,
                          DWORD waitMilliseconds) {
  const DWORD start = GetTickCount();
  do {
    WindowSearch search{processId, className, &titlePart, nullptr};
    EnumWindows(MatchWindow, reinterpret_cast<LPARAM>(&search));
    if (search.found != nullptr)
      return search.found;
    // Looks again every 50 ms. The unsigned subtraction below stays right when the tick count
    // wraps, and the loop looks once even with a wait of 0.
    Sleep(50);
  } while (GetTickCount() - start < waitMilliseconds);
  return nullptr;
}

std::wstring TextsOfWindow(HWND window) {
  std::wstring texts;
  // EnumChildWindows leaves out the window itself, so its own text is added first.
  CollectText(window, reinterpret_cast<LPARAM>(&texts));
  EnumChildWindows(window, CollectText, reinterpret_cast<LPARAM>(&texts));
  return texts;
}

std::wstring ThisExecutablePath() {
  wchar_t path[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, path, MAX_PATH);
  return path;
}

std::wstring FolderOf(const std::wstring& path) {
  std::size_t cut = path.find_last_of(L'\\');
  return cut == std::wstring::npos ? std::wstring() : path.substr(0, cut);
}

bool ChildRoleRequested(const wchar_t* role) {
  std::wstring wanted = std::wstring(L"--child-role=") + role;
  std::wstring line = GetCommandLineW();
  std::size_t at = line.find(wanted);
  if (at == std::wstring::npos)
    return false;
  std::size_t end = at + wanted.size();
  // The role must end here: "--child-role=exit" is not requested by "--child-role=exit2". A quote
  // may follow when the whole argument is quoted.
  return end == line.size() || line[end] == L' ' || line[end] == L'"';
}

void PumpPendingMessages() {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}
