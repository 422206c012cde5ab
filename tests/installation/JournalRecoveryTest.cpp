// What a killed run's lost journal lines named, found by its tag in the
// product folder's tree: each path's original at the attempt its surviving
// N lines count, nothing else of the mark's form.
#include "installation/JournalRecovery.h"

#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/FileTree.h"
#include "text/MovedAsideName.h"

namespace {

constexpr std::uint32_t kTag = 0xfffffffe;  // the tags after it wrap past 0xffffffff

std::vector<JournalMovedAside> Sorted(std::vector<JournalMovedAside> moves) {
  std::sort(moves.begin(), moves.end(),
            [](const JournalMovedAside& a, const JournalMovedAside& b) { return a.path < b.path; });
  return moves;
}

TEST(JournalRecovery, FindsEachMoveOfTheRunAtItsAttemptAndNothingElse) {
  const ScratchDirectory scratch("journal-recovery-case");
  const AnsiText product = scratch / "Norvane\\";
  const auto at = [&](const std::string& relative) { return product + relative; };
  const auto aside = [&](const std::string& relative, std::uint32_t attempt) {
    return at(relative) + MovedAsideSuffix(kTag + attempt);
  };
  for (const std::string& folder : {scratch / "Norvane", at("sub"), at("bin"), aside("bin", 0)})
    ASSERT_TRUE(CreateDirectoryA(folder.c_str(), nullptr)) << folder;
  // "资源": a GBK folder moved whole at its second attempt.
  const std::string resources = "\xD7\xCA\xD4\xB4";
  ASSERT_TRUE(CreateDirectoryA(aside(resources, 1).c_str(), nullptr));
  for (const std::string& file : {
           aside("a.dll", 0),       // the run's, no N line: attempt 0
           aside("b.dll", 0),       // the user's: the run's move found it taken
           aside("b.dll", 1),       // the run's, after one N line
           aside("c.dll", 1),       // the user's: no N line, so attempt 0 was made
           aside("sub\\d.dll", 0),  // the run's, below
           aside("bin", 0) + "\\x.dll" + MovedAsideSuffix(kTag),  // inside a moved tree
           at("e.dll") + MovedAsideSuffix(kTag + 16),             // beyond the tries
           at("f.dll") + MovedAsideSuffix(0x0badf00d),            // another run's
           aside("g.dll", 0),                                     // named by its M line already
       })
    ASSERT_TRUE(WriteWholeFile(file, "content")) << file;

  Journal journal;
  journal.productFolder = product;
  journal.asideTag = kTag;
  journal.movedAside = {{at("g.dll"), aside("g.dll", 0)}};
  journal.movesNotMade = {at("B.DLL"), at(resources), at("unrelated")};
  Journal untagged = journal;
  untagged.asideTag = 0;
  const Journal before = untagged;

  RecoverMovesByTag(journal);
  EXPECT_EQ(Sorted(journal.movedAside), Sorted({{at("g.dll"), aside("g.dll", 0)},
                                                {at("a.dll"), aside("a.dll", 0)},
                                                {at("b.dll"), aside("b.dll", 1)},
                                                {at("sub\\d.dll"), aside("sub\\d.dll", 0)}}));
  EXPECT_EQ(Sorted(journal.foldersMovedAside),
            Sorted({{at("bin"), aside("bin", 0)}, {at(resources), aside(resources, 1)}}));
  EXPECT_TRUE(journal.folders.empty());
  // The first forms carry no tag: nothing is found by a name's form.
  RecoverMovesByTag(untagged);
  EXPECT_EQ(untagged, before);
}

}  // namespace
