// Whether a record belongs to the folder it is read from, on real folders:
// the recorded folder's spellings, a rename, a record of another folder.
#include "installation/RecordPlace.h"

#include <windows.h>

#include <gtest/gtest.h>

#include "tests/support/FileTree.h"

namespace {

class RecordPlaceTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(CreateDirectoryA(Product().c_str(), nullptr));
    ASSERT_TRUE(CreateDirectoryA(Other().c_str(), nullptr));
  }
  // "诺文产品": a GBK folder.
  std::string Product() const { return scratch / "\xC5\xB5\xCE\xC4\xB2\xFA\xC6\xB7"; }
  std::string Other() const { return scratch / "other"; }
  static InstallationRecord WrittenIn(const std::string& folder) {
    InstallationRecord record;
    record.place = RecordedPlaceOf(folder + "\\");
    return record;
  }

  ScratchDirectory scratch{"record-place-case"};
};

TEST_F(RecordPlaceTest, TheRecordedFolderHoweverSpelledIsHere) {
  const InstallationRecord record = WrittenIn(Product());
  ASSERT_TRUE(record.place->identity.has_value());
  EXPECT_EQ(record.place->productFolder, Product());
  char shortName[MAX_PATH] = {};
  ASSERT_NE(GetShortPathNameA(Product().c_str(), shortName, MAX_PATH), 0u);
  ASSERT_NE(std::string(shortName), Product());
  for (const std::string& spelling :
       {Product() + "\\", std::string(shortName) + "\\", "\\\\?\\" + Product() + "\\"}) {
    EXPECT_EQ(JudgeRecordPlace(record, spelling), RecordPlace::kHere) << spelling;
  }
  // A record of the first form: its implied folder names this one.
  InstallationRecord firstForm = record;
  firstForm.place->identity.reset();
  EXPECT_EQ(JudgeRecordPlace(firstForm, Product() + "\\"), RecordPlace::kHere);
}

TEST_F(RecordPlaceTest, ARenamedFolderIsKnownByItsIdentity) {
  const InstallationRecord record = WrittenIn(Product());
  const std::string renamed = scratch / "renamed";
  ASSERT_TRUE(MoveFileA(Product().c_str(), renamed.c_str()));
  EXPECT_EQ(JudgeRecordPlace(record, renamed + "\\"), RecordPlace::kMovedHere);
  // Another folder now at the old place changes nothing for the moved one;
  // for the new one, the record names it.
  ASSERT_TRUE(CreateDirectoryA(Product().c_str(), nullptr));
  EXPECT_EQ(JudgeRecordPlace(record, renamed + "\\"), RecordPlace::kMovedHere);
  EXPECT_EQ(JudgeRecordPlace(record, Product() + "\\"), RecordPlace::kHere);
  // Without an identity the old place cannot be told.
  InstallationRecord firstForm = record;
  firstForm.place->identity.reset();
  EXPECT_EQ(JudgeRecordPlace(firstForm, renamed + "\\"), RecordPlace::kElsewhere);
}

TEST_F(RecordPlaceTest, AnotherFoldersRecordIsElsewhere) {
  EXPECT_EQ(JudgeRecordPlace(WrittenIn(Product()), Other() + "\\"), RecordPlace::kElsewhere);
  EXPECT_EQ(JudgeRecordPlace(InstallationRecord{}, Product() + "\\"), RecordPlace::kElsewhere);
  EXPECT_EQ(JudgeRecordPlace(WrittenIn(Product()), scratch / "gone\\"), RecordPlace::kElsewhere);
  EXPECT_EQ(RecordedPlaceOf(scratch / "gone\\").identity, std::nullopt);
}

}  // namespace
