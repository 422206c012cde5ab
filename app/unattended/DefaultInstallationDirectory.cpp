#include "app/unattended/DefaultInstallationDirectory.h"

#include <windows.h>
#include <shlobj.h>

#include <string>

#include "app/steps/InstalledProduct.h"
#include "app/InstallerScope.h"
#include "installation/AppsEntries.h"
#include "shell/ShellFolders.h"
#include "text/PathCompare.h"
#include "text/TextConversion.h"
#include "win/FileCalls.h"

namespace {

// "Programs": the per-user program folder below the local application data.
constexpr char kUserProgramsFolder[] = "Programs";

bool IsFile(const AnsiText& path) {
  std::wstring wide;
  return GbkToWideExact(path, wide) && IsFileAt(wide);
}

// The folder part of a wide path: before its last backslash, a drive root
// keeping it ("D:\Norvane" gives "D:\"); empty without a backslash.
std::wstring ParentOf(const std::wstring& path) {
  const std::size_t cut = path.rfind(L'\\');
  if (cut == std::wstring::npos || cut == 0)
    return {};
  if (path[cut - 1] == L':')
    return path.substr(0, cut + 1);
  return path.substr(0, cut);
}

}  // namespace

AnsiText DirectoryOfEarlierInstallation(const AnsiText& installLocation) {
  std::wstring location;
  if (!GbkToWideExact(installLocation, location))
    return {};
  AnsiText directory;
  if (!WideToGbkExact(ParentOf(location), directory) || directory.empty())
    return {};
  const AnsiText productFolder = InstalledProductFolder(directory);
  if (productFolder.empty() || !SamePath(productFolder, installLocation + "\\") ||
      !IsFile(UninstallerPath(productFolder)))
    return {};
  return directory;
}

AnsiText DefaultInstallationDirectory() {
  const InstallationScope scope = InstallerScope();
  for (const AnsiText& location : StandingAppsEntryLocations(AppsEntriesOf(scope))) {
    const AnsiText earlier = DirectoryOfEarlierInstallation(location);
    if (!earlier.empty())
      return earlier;
  }
  if (scope == InstallationScope::kMachine) {
    // The 32-bit program folder: %ProgramFiles(x86)% on 64-bit Windows.
    // 32-bit Windows has only the one, which CSIDL_PROGRAM_FILESX86 does not
    // name everywhere; there CSIDL_PROGRAM_FILES is it.
    std::wstring programs = WideString(GetSpecialFolder(0, CSIDL_PROGRAM_FILESX86));
    if (programs.empty())
      programs = WideString(GetSpecialFolder(0, CSIDL_PROGRAM_FILES));
    AnsiText machinePrograms;
    if (programs.empty() || !WideToGbkExact(programs, machinePrograms))
      return {};
    return machinePrograms.substr(0, machinePrograms.size() - 1);
  }
  AnsiText localData;
  const std::wstring folder = WideString(GetSpecialFolder(0, CSIDL_LOCAL_APPDATA));
  if (folder.empty() || !WideToGbkExact(folder, localData))
    return {};
  return localData + kUserProgramsFolder;
}
