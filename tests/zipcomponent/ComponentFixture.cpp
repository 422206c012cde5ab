/*
 * Sets up what a component test runs in and takes it down afterwards. Set-up links the fake host,
 * creates a component window under a hidden parent through the interface table, and tells the fake
 * host which ids and object to answer look-ups with. The fake host is shared by the whole process,
 * so it is cleared before and after each test. Tear-down destroys the parent first, because the
 * component's window goes with it and notifies the host, and clears the records after that.
 */
#include "tests/zipcomponent/ComponentFixture.h"

#include "tests/support/ZipFixture.h"
#include "zipcomponent/HostLink.h"
#include "zipcomponent/ZipComponent.h"

void ComponentFixture::SetUp() {
  // The host link is set once per process, as a host does at start-up.
  static const bool linked =
      LibraryNotify(kLibraryNotifyHostRoutine, reinterpret_cast<std::uint32_t>(&FakeHostRoutine),
                    0) == 0;
  ASSERT_TRUE(linked);
  host.Clear();
  parent = CreateHiddenParent();
  ASSERT_NE(parent, nullptr);
  auto create = reinterpret_cast<CreateComponentWindowRoutine>(
      GetComponentInterface(kCreateComponentWindowInterface));
  ASSERT_NE(create, nullptr);
  ComponentWindow* created = create(0, 0, 0, reinterpret_cast<std::uint32_t>(parent), 0, 0, 0, 0,
                                    20, 20, kWindowId, kControlId, 0, 0);
  ASSERT_NE(created, nullptr);
  component = reinterpret_cast<ZipComponentWindow*>(created);
  host.knownWindowId = kWindowId;
  host.knownControlId = kControlId;
  host.controlObject = component;
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  scratch = std::string("scratch-") + info->test_suite_name() + "-" + info->name();
  // A slash in a generated test name would act as a path separator, and CreateDirectoryA makes
  // just the last folder of a path.
  for (char& c : scratch) {
    if (c == '/')
      c = '_';
  }
  RemoveTree(scratch);
  ASSERT_TRUE(CreateDirectoryA(scratch.c_str(), nullptr));
}

void ComponentFixture::TearDown() {
  // A test may have destroyed the parent itself, so both a null and a dead handle are passed over.
  if (parent != nullptr && IsWindow(parent)) {
    DestroyWindow(parent);
  }
  host.Clear();
  EXPECT_TRUE(RemoveTree(scratch));
}

std::string ComponentFixture::WriteArchive(const std::string& name, const ByteBlock& bytes) {
  const std::string path = scratch + "\\" + name;
  EXPECT_TRUE(WriteFixtureFile(path, bytes));
  return path;
}

ByteBlock ArchiveOfEntries(int count) {
  std::vector<ZipFixtureEntry> entries;
  if (count > 0) {
    entries.push_back({.name = "p/", .externalAttributes = FILE_ATTRIBUTE_DIRECTORY});
  }
  // Starts at 1 because the directory counts as the first entry: a count of 4 gives "p/", f1, f2
  // and f3, with f3 deflated.
  for (int i = 1; i < count; ++i) {
    ZipFixtureEntry entry;
    entry.name = "p/f" + std::to_string(i) + ".txt";
    entry.data = FixtureBytes("entry " + std::to_string(i) + " of " + std::to_string(count));
    entry.method = (i % 3 == 0) ? 8 : 0;
    entries.push_back(entry);
  }
  return BuildZip(entries).bytes;
}
