// How a record's entries are sorted for removal, by where they lie and by
// the record's place.
#include "uninstaller/RemovalPlan.h"

#include <algorithm>

#include <gtest/gtest.h>

namespace {

// Hands PlanRemoval a record made up in memory and compares the lists it returns. Sample builds a
// fresh record for each test, so the second test can change its own copy. The lists are compared
// whole, so the order of entries counts as well as their presence.
const AnsiText kProduct = "D:\\\xC5\xB5\xCE\xC4\\Norvane";  // "D:\诺文\Norvane"

InstallationRecord Sample() {
  return {{"D:\\\xC5\xB5\xCE\xC4", kProduct, kProduct + "\\bin", kProduct + "\\bin\\deep",
           "D:\\other", kProduct + "\\bin\\..\\..\\up"},
          {{kProduct + "\\Norvane.exe", 1},
           {kProduct + "\\bin\\a.dll", 2},
           {kProduct + "\\Uninstall.exe", 3},
           {kProduct + "\\uninstall.DAT", 4},
           {kProduct + "X.txt", 5},
           {kProduct + "\\bin/../../x.txt", 6},
           {"D:\\other\\x.txt", 7}},
          RecordedPlace{kProduct, std::nullopt}};
}

TEST(RemovalPlan, SortsTheEntriesByWhereTheyLie) {
  const RemovalPlan plan = PlanRemoval(Sample(), kProduct + "\\", RecordPlace::kHere);
  EXPECT_EQ(plan.files, (std::vector<RecordedFile>{{kProduct + "\\Norvane.exe", 1},
                                                   {kProduct + "\\bin\\a.dll", 2}}));
  // The record names bin before bin\deep, the plan the other way round: a folder can be removed
  // only once it is empty.
  EXPECT_EQ(plan.inside, (std::vector<AnsiText>{kProduct + "\\bin\\deep", kProduct + "\\bin"}));
  EXPECT_TRUE(plan.productFolderRecorded);
  EXPECT_EQ(plan.parents, std::vector<AnsiText>{"D:\\\xC5\xB5\xCE\xC4"});
  // Skipped files come before skipped folders, each group in the record's order. The uninstaller's
  // own two files land here in either letter case.
  EXPECT_EQ(plan.skipped, (std::vector<AnsiText>{kProduct + "\\Uninstall.exe",
                                                 kProduct + "\\uninstall.DAT", kProduct + "X.txt",
                                                 kProduct + "\\bin/../../x.txt", "D:\\other\\x.txt",
                                                 "D:\\other", kProduct + "\\bin\\..\\..\\up"}));
}

// Moved here: the old place's parents are dropped, neither removed nor
// named; another spelling of this folder keeps them (the recorded place
// names their spelling).
TEST(RemovalPlan, ThePlaceDecidesTheParents) {
  InstallationRecord record = Sample();
  record.place->productFolder = "E:\\old\\Norvane";
  record.folders = {"E:\\old", kProduct, "D:\\\xC5\xB5\xCE\xC4"};
  const RemovalPlan moved = PlanRemoval(record, kProduct + "\\", RecordPlace::kMovedHere);
  EXPECT_EQ(moved.parents, std::vector<AnsiText>{});
  EXPECT_TRUE(moved.productFolderRecorded);
  EXPECT_EQ(std::count(moved.skipped.begin(), moved.skipped.end(), "E:\\old"), 0);
  EXPECT_EQ(std::count(moved.skipped.begin(), moved.skipped.end(), "D:\\\xC5\xB5\xCE\xC4"), 0);

  const RemovalPlan respelled = PlanRemoval(record, kProduct + "\\", RecordPlace::kHere);
  // Parents of both spellings stay, E:\old from the recorded place and D:\诺文 from the folder
  // passed in.
  EXPECT_EQ(respelled.parents, (std::vector<AnsiText>{"E:\\old", "D:\\\xC5\xB5\xCE\xC4"}));

  const RemovalPlan elsewhere = PlanRemoval(record, kProduct + "\\", RecordPlace::kElsewhere);
  EXPECT_EQ(elsewhere.files, std::vector<RecordedFile>{});
  EXPECT_EQ(elsewhere.inside, std::vector<AnsiText>{});
  EXPECT_FALSE(elsewhere.productFolderRecorded);
  EXPECT_EQ(elsewhere.parents, std::vector<AnsiText>{});
  // Nothing is dropped silently here: 7 files and 3 folders give 10 skipped names.
  EXPECT_EQ(elsewhere.skipped.size(), record.files.size() + record.folders.size());
}

}  // namespace
