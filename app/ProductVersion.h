#pragma once
// The product version of the running installer, as its version resource
// (NorvaneSetup.rc, PRODUCTVERSION) states it: the Apps entry's
// DisplayVersion.

#include "text/ByteBlock.h"

// "major.minor.build.revision" from the resource's fixed part, for example
// "1.0.0.0"; empty when the program carries no readable version resource.
AnsiText InstallerProductVersion();
