#pragma once
// The installer's whole life: the runtime started, InstallerWindow loaded,
// the message loop run, the runtime shut down. Answers 0.

#include <cstdint>

std::int32_t InstallerMain();

// The runtime's start-up with the installer's window definition and the ZIP
// component's kind (InstallerMain's first step).
void StartInstallerRuntime();
