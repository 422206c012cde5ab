#pragma once
// Hostile archives and a small product-like archive, shared by the
// hostile-archive test (what the extractor does with each) and the checker
// agreement test (that the build's check refuses every archive the
// installer cannot install completely).

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "tests/extraction/ExtractionRun.h"
#include "tests/support/ZipFixture.h"

inline const std::string kIsDirectory = "<dir>";

// A destination's tree as relative path to content, kIsDirectory for a
// directory.
using SimpleTree = std::map<std::string, std::string>;

struct HostileCase {
  const char* what;
  ByteBlock archive;
  std::int32_t result;
  std::vector<ProgressReport> reports;
  SimpleTree tree;
  std::function<void(const std::string&)> prepare{};  // readies the destination
  // Where Windows and Wine part: when set, it judges the run and the tree
  // instead of `result`, `reports` and `tree`.
  std::function<void(const ExtractionRun&, const SimpleTree&)> judge{};
};

// The cases; `destination` is where they will be extracted (one case
// reaches the path limit only with it in front).
std::vector<HostileCase> HostileCases(const std::string& destination);

// A small archive shaped like the product: a top folder, folders five deep,
// directory entries stored with attributes 0x10 before their contents, files
// deflated with 0x20 (one stored, one empty), version made by 0x001F, an
// NTFS time field in the central records and a Unicode Path field in both
// headers, GBK names (one with a 0x5C second byte).
std::vector<ZipFixtureEntry> ProductLikeEntries();

// A fixed-seed generator (xorshift32), the same sequence on every run.
class SeededBytes {
 public:
  explicit SeededBytes(std::uint32_t seed) : state(seed) {}
  std::uint32_t Next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state;
  }
  std::size_t Below(std::size_t bound) { return Next() % bound; }

 private:
  std::uint32_t state;
};
