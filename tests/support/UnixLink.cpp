#include "tests/support/UnixLink.h"

#include <windows.h>

#include <vector>

namespace {

// 200 steps of 25 ms: about 5 seconds before a wait gives up.
constexpr int kWaitSteps = 200;
constexpr DWORD kWaitStepMilliseconds = 25;

std::wstring Utf8ToWide(const std::string& text) {
  const int length =
      MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), length);
  return wide;
}

// Starts the Unix program with its arguments, each quoted; Wine hands the
// program the arguments in UTF-8.
bool StartUnixProgram(const wchar_t* program, const std::vector<std::string>& arguments) {
  std::wstring commandLine = program;
  for (const std::string& argument : arguments)
    commandLine += L" \"" + Utf8ToWide(argument) + L"\"";
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION started{};
  if (!CreateProcessW(program, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                      &startup, &started))
    return false;
  // Wine starts a Unix program without a Windows process: it answers TRUE
  // with no process handle and may leave stray values in the rest of the
  // structure (a thread "handle" of 0xE was seen), which must not be closed:
  // they can be this process's own handles, its standard output among them.
  if (started.hProcess != nullptr) {
    CloseHandle(started.hThread);
    CloseHandle(started.hProcess);
  }
  return true;
}

bool WaitUntilShown(const std::wstring& path, bool shown) {
  for (int step = 0; step < kWaitSteps; ++step) {
    if ((GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES) == shown)
      return true;
    Sleep(kWaitStepMilliseconds);
  }
  return false;
}

}  // namespace

std::string UnixPathOf(const std::wstring& windowsPath) {
  using UnixFileName = char*(CDECL*)(const wchar_t*);
  // Looked up at run time because only Wine's kernel32 has this export; elsewhere the result is an
  // empty path.
  const auto unixFileName = reinterpret_cast<UnixFileName>(
      GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name"));
  if (unixFileName == nullptr)
    return {};
  char* name = unixFileName(windowsPath.c_str());
  if (name == nullptr)
    return {};
  std::string path(name);
  // The name is the caller's to free from the process heap, so it is copied first.
  HeapFree(GetProcessHeap(), 0, name);
  // The root "/" keeps its slash.
  while (path.size() > 1 && path.back() == '/')
    path.pop_back();
  return path;
}

std::string DosDevicesFolder() {
  // "C:\" maps to ".../dosdevices/c:".
  const std::string drive = UnixPathOf(L"C:\\");
  // Relies on UnixPathOf having trimmed the end: with ".../dosdevices/c:/" the last slash would
  // cut off nothing but itself.
  const std::size_t slash = drive.rfind('/');
  return slash == std::string::npos ? std::string() : drive.substr(0, slash);
}

ScopedUnixLink::ScopedUnixLink(const std::string& target, const std::string& link,
                               const std::wstring& shownAs)
    : link_(link), shownAs_(shownAs) {
  // The checks run in order, so an empty path starts nothing and leaves Made() false.
  made_ = !target.empty() && !link.empty() &&
          StartUnixProgram(L"Z:\\bin\\ln", {"-sT", target, link}) && WaitUntilShown(shownAs, true);
}

ScopedUnixLink::~ScopedUnixLink() {
  // Runs even when Made() is false, because ln may finish after the wait gave up; -f lets rm pass
  // over a missing link.
  if (!link_.empty() && StartUnixProgram(L"Z:\\bin\\rm", {"-f", link_}))
    WaitUntilShown(shownAs_, false);
}
