#pragma once
// The installer's own steps on the window's road: the shared ones
// (steps/InstallerSteps.h), with the path box showing the directory's normal
// form, the progress page from the first write on, the unpacking through
// the ZIP component (its progress moves the bar) and the finish button's
// shortcut.

#include "app/steps/InstallationSequence.h"

const InstallationSteps& InstallerWindowSteps();
