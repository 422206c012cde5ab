#pragma once
// The installer's whole life: the runtime started, InstallerWindow loaded,
// the message loop run, the runtime shut down. Answers 0.

#include <cstdint>

std::int32_t InstallerMain();
