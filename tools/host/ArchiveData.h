#pragma once
// A whole archive in memory, as the build-time tools read and write it.

#include <cstdint>
#include <vector>

using ArchiveData = std::vector<std::uint8_t>;
