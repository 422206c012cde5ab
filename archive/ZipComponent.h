#pragma once
// The ZIP component's kind as a host registers it: names, flags, the host
// link, the interface routines and the one operation, ExtractArchive.

#include <cstdint>

#include "archive/HostProtocol.h"

// "ZIP压缩", the kind name the window form uses (GBK).
inline constexpr const char kZipKindName[] = "ZIP\xD1\xB9\xCB\xF5";
inline constexpr const char kZipEnglishTag[] = "ZIP";
// Opaque to the component; the host interprets them.
inline constexpr std::uint32_t kZipKindFlags = 0x8040;
// The kind's one operation.
inline constexpr const char kExtractArchiveOperationName[] = "ExtractArchive";

// Interface routines by number: 1 CreateComponentWindow; 4, 5 and 6 routines
// that answer 0 (4 also writes 0 through its fourth argument when that is not
// null); any other number none.
InterfaceRoutine __stdcall GetComponentInterface(std::int32_t interfaceNumber);

// The kind for the host's registry: no properties, one operation.
const ComponentKind& ZipComponentKind();
