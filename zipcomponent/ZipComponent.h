#pragma once
// The ZIP component's kind as a host registers it: names, flags, the host
// link, the interface routines and the one operation, ExtractArchive.

#include <cstdint>

#include "protocol/HostProtocol.h"
#include "protocol/ZipKind.h"

// Interface routines by number: 1 CreateComponentWindow; 4, 5 and 6 routines
// that answer 0 (4 also writes 0 through its fourth argument when that is not
// null); any other number none.
InterfaceRoutine __stdcall GetComponentInterface(std::int32_t interfaceNumber);

// The kind for the host's registry: no properties, one operation.
const ComponentKind& ZipComponentKind();
