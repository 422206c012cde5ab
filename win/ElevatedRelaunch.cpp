#include "win/ElevatedRelaunch.h"

#include <windows.h>
#include <shellapi.h>

#include <string>

#include "win/UniqueHandle.h"

std::optional<std::uint32_t> RunElevatedCopy(std::wstring_view switches) {
  std::wstring image(MAX_PATH * 2, L'\0');
  const DWORD length = GetModuleFileNameW(nullptr, image.data(), static_cast<DWORD>(image.size()));
  if (length == 0 || length >= image.size())
    return std::nullopt;
  image.resize(length);
  const std::wstring parameters(switches);
  if (!SetEnvironmentVariableW(kElevationAskedVariable, L"1"))
    return std::nullopt;
  SHELLEXECUTEINFOW execute{};
  execute.cbSize = sizeof(execute);
  // No shell box of its own on failure: the caller says why in its own words.
  execute.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_NOASYNC | SEE_MASK_FLAG_NO_UI;
  execute.lpVerb = L"runas";
  execute.lpFile = image.c_str();
  execute.lpParameters = parameters.c_str();
  execute.nShow = SW_SHOWNORMAL;
  const bool started = ShellExecuteExW(&execute) != FALSE;
  const DWORD error = GetLastError();
  SetEnvironmentVariableW(kElevationAskedVariable, nullptr);
  if (!started || execute.hProcess == nullptr) {
    SetLastError(started ? ERROR_INVALID_HANDLE : error);
    return std::nullopt;
  }
  const UniqueHandle process(execute.hProcess);
  DWORD code = 0;
  if (WaitForSingleObject(process.Get(), INFINITE) != WAIT_OBJECT_0 ||
      !GetExitCodeProcess(process.Get(), &code))
    return std::nullopt;
  return code;
}

bool ElevationWasAsked() {
  return GetEnvironmentVariableW(kElevationAskedVariable, nullptr, 0) != 0;
}
