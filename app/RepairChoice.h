#pragma once
// Whether this run repairs (/REPAIR, InstallerCommandLine.h): chosen once
// from the command line before anything is written, and read by the step
// that prepares the walk (InstallationRegistration.h's
// KnowEarlierInstallation). A repair compares every file the earlier
// installation recorded by its content with its entry and rewrites the ones
// that differ; without it a file is taken as right by its recorded size and
// time. Off until chosen.

void ChooseRepair(bool repair);
bool RepairChosen();
