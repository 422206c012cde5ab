#include "installation/ScopeAccount.h"

#include <windows.h>

#include "win/ProcessAccount.h"

namespace {

bool SwitchIsSet(const wchar_t* name) {
  return GetEnvironmentVariableW(name, nullptr, 0) != 0;
}

}  // namespace

bool AccountIsAdministrator() {
  return !SwitchIsSet(kNotAdministratorSwitch) && ProcessIsAdministrator();
}

bool AccountHasNoUserProfile() {
  return SwitchIsSet(kSystemAccountSwitch) || ProcessRunsAsServiceAccount();
}

ScopeRefusal ScopeRefusalFor(InstallationScope scope) {
  if (scope == InstallationScope::kMachine)
    return AccountIsAdministrator() ? ScopeRefusal::kNone : ScopeRefusal::kNeedsAdministrator;
  return AccountHasNoUserProfile() ? ScopeRefusal::kNoUserProfile : ScopeRefusal::kNone;
}
