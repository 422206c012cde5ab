#include "installation/InstallationScope.h"

#include <windows.h>
#include <shlobj.h>

const char* ScopeName(InstallationScope scope) {
  return scope == InstallationScope::kMachine ? "machine" : "user";
}

std::int32_t DesktopFolderCsidl(InstallationScope scope) {
  return scope == InstallationScope::kMachine ? CSIDL_COMMON_DESKTOPDIRECTORY
                                              : CSIDL_DESKTOPDIRECTORY;
}

std::int32_t JournalParentCsidl(InstallationScope scope) {
  return scope == InstallationScope::kMachine ? CSIDL_COMMON_APPDATA : CSIDL_LOCAL_APPDATA;
}
