#pragma once
// The installer's own steps, which both roads share: the lock of the run's
// scope, the running check, the archive copy, the journal and the
// settlement. Each road adds what it does otherwise (the unpacking, the
// progress page, the shortcut): window/WindowSteps.h, unattended/.

#include "app/steps/InstallationSequence.h"

InstallationSteps SharedInstallerSteps();
