#pragma once
// The ZIP component's kind as both sides of the protocol name it: the host
// program binds its form's control and event handler by these, the component
// answers them.

#include <cstdint>

// "ZIP压缩", the kind name the window form uses (GBK).
inline constexpr const char kZipKindName[] = "ZIP\xD1\xB9\xCB\xF5";
inline constexpr const char kZipEnglishTag[] = "ZIP";
// Opaque to the component; the host interprets them.
inline constexpr std::uint32_t kZipKindFlags = 0x8040;
// The type word of an argument cell that refers to a ZIP control.
inline constexpr std::uint32_t kZipComponentReferenceTypeWord = 0x00020001;

// The kind's one operation.
inline constexpr const char kExtractArchiveOperationName[] = "ExtractArchive";

// The kind's one event, ExtractionProgress: one integer argument, the
// percentage of the archive's entries handled.
inline constexpr std::int32_t kExtractionProgressEvent = 1;
inline constexpr std::int32_t kExtractionProgressArgumentCount = 1;
