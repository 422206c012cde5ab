#pragma once
// Deterministic content for the default product's files: the same kind,
// size and seed give the same bytes on every build and every machine. No
// clock and no system randomness are read.

#include <cstdint>
#include <string>

#include "tools/host/ProductTree.h"

// `size` bytes of `kind` (not Directory or MainProgram). Text kinds are GBK
// or ASCII with CR LF line ends and stop at the last line end within `size`
// bytes; Binary and Media are exactly `size` bytes long, and Media starts with a PNG or RIFF WAVE
// header when `utf8Name` ends in ".png" or ".wav".
std::string MakeProductContent(ContentKind kind, std::uint32_t size, std::uint64_t seed,
                               const std::string& utf8Name);
