#pragma once
// The scope this run of the installer installs in (installation/
// InstallationScope.h), chosen once from the command line before anything
// is written, and read by every step that leaves a trace: the default
// directory, the journal, the lock, the record, the Apps entry and the
// shortcut. The current user's until chosen otherwise.

#include "installation/InstallationScope.h"

void ChooseInstallerScope(InstallationScope scope);
InstallationScope InstallerScope();
