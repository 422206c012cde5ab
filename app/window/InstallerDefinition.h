#pragma once
// The definition of the installer window InstallerWindow as plain data.

#include "runtime/FormDefinition.h"

const WindowDefinition& InstallerWindowDefinition();
