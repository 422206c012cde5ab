#include "app/InstallerScope.h"

namespace {

InstallationScope chosenScope = InstallationScope::kUser;

}  // namespace

void ChooseInstallerScope(InstallationScope scope) {
  chosenScope = scope;
}

InstallationScope InstallerScope() {
  return chosenScope;
}
