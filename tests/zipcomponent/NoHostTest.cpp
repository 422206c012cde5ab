// A process whose host never handed over its routine: the component runs
// without a window object and raises nothing.
#include <gtest/gtest.h>

#include "tests/support/ZipFixture.h"
#include "tests/zipcomponent/ComponentFixture.h"
#include "zipcomponent/HostLink.h"
#include "zipcomponent/ZipComponent.h"

namespace {

TEST(NoHostRoutine, HostNotifyAnswersZeroAndExtractionStillRuns) {
  EXPECT_EQ(HostNotify(kFindControlObject, 1, 2), 0);
  EXPECT_EQ(HostNotify(kRaiseControlEvent, 0, 0), 0);
  // A code other than 1 stores nothing.
  EXPECT_EQ(LibraryNotify(2, reinterpret_cast<std::uint32_t>(&FakeHostRoutine), 0), -1);
  EXPECT_EQ(HostNotify(kFindControlObject, 1, 2), 0);
  EXPECT_TRUE(TheFakeHost().lookups.empty());

  HWND parent = CreateHiddenParent();
  ASSERT_NE(parent, nullptr);
  auto create = reinterpret_cast<CreateComponentWindowRoutine>(GetComponentInterface(1));
  ASSERT_NE(create(0, 0, 0, reinterpret_cast<std::uint32_t>(parent), 0, 0, 0, 0, 5, 5, 1, 2, 0, 0),
            nullptr);

  const std::string scratch = "scratch-nohost";
  RemoveTree(scratch);
  ASSERT_TRUE(CreateDirectoryA(scratch.c_str(), nullptr));
  ASSERT_TRUE(WriteFixtureFile(scratch + "\\a.zip", ArchiveOfEntries(4)));
  const std::string archive = scratch + "\\a.zip";
  const std::string destination = scratch + "\\out";
  ExtractCall call(1, 2, archive.c_str(), destination.c_str());
  EXPECT_EQ(call.Run(), 1);
  EXPECT_TRUE(PathExists(destination + "\\p\\f3.txt"));
  EXPECT_TRUE(TheFakeHost().events.empty());

  // Destroying the window tells no one and does not crash.
  EXPECT_TRUE(DestroyWindow(parent));
  EXPECT_TRUE(RemoveTree(scratch));
}

}  // namespace
