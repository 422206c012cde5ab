#include "app/steps/LeftoverFinisherStart.h"

#include <windows.h>

#include <string>

#include "app/steps/InstallationPlaces.h"
#include "app/steps/InstallerLog.h"
#include "installation/ProductFiles.h"
#include "win/UniqueHandle.h"

bool StartLeftoverFinisher(const InstallationPlaces& places) {
  const std::wstring& program = places.wideUninstaller;
  if (program.empty())
    return false;
  // The program is named by lpApplicationName, so the line's first word is
  // only what the program reads as its own name; quoted, a path with spaces
  // stays one word.
  std::wstring line = L"\"" + program + L"\" " + kLeftoversSwitch;
  // With the installer's log, the finisher writes one of its own beside it.
  const std::wstring log = InstallerLog().Path();
  if (!log.empty())
    line += L" /LOG=\"" + log + kFinisherLogSuffix + L"\"";
  wchar_t system[MAX_PATH] = {};
  const UINT length = GetSystemDirectoryW(system, MAX_PATH);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESHOWWINDOW;
  startup.wShowWindow = SW_HIDE;
  PROCESS_INFORMATION started{};
  if (!CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW,
                      nullptr, length != 0 && length < MAX_PATH ? system : nullptr, &startup,
                      &started))
    return false;
  const UniqueHandle process(started.hProcess);
  const UniqueHandle thread(started.hThread);
  return true;
}
