#pragma once
// The product version of the running program, as its version resource
// states it (PRODUCTVERSION of NorvaneSetup.rc or Uninstall.rc): for the
// installer the Apps entry's DisplayVersion, for both the first line of the
// run's log.

#include "text/ByteBlock.h"

// "major.minor.build.revision" from the resource's fixed part, for example
// "1.0.0.0"; empty when the program carries no readable version resource.
AnsiText ProgramProductVersion();
