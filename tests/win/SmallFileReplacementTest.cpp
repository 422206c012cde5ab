// The short-write rule and the replacement of a small file whole, through a
// stand-in for WriteFile that takes fewer bytes than asked or fails the way
// Wine does on a disk that fills (a short count as a success, then
// ERROR_DISK_FULL), writing what it takes to the real file.
#include "win/SmallFileReplacement.h"

#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/FileTree.h"
#include "win/CompleteWrite.h"

namespace {

// One call of the stand-in: it takes at most `most` bytes, or fails with
// `error` when that is not 0.
struct WriteStep {
  // A `most` of 0 with an `error` of 0 is a write that reports success and takes nothing, a case
  // apart from a failing one.
  DWORD most;
  DWORD error;
};

// The plan and its counter are globals because PlannedWrite has WriteFile's signature, which
// leaves no room for a context argument.
std::vector<WriteStep> steps;
std::size_t calls = 0;

// Calls past the planned steps take everything.
BOOL WINAPI PlannedWrite(HANDLE file, LPCVOID bytes, DWORD length, LPDWORD put,
                         LPOVERLAPPED overlapped) {
  // Past the end of the plan the step is {length, 0}, so an empty plan behaves as plain WriteFile.
  const WriteStep step = calls < steps.size() ? steps[calls] : WriteStep{length, 0};
  // Counted before the failure branch, so a failing call counts too: {3, 0} and then a full disk
  // makes 2 calls.
  ++calls;
  *put = 0;
  if (step.error != 0) {
    // A planned failure leaves the file untouched, and nothing runs between setting the error and
    // returning.
    SetLastError(step.error);
    return FALSE;
  }
  // The smaller of the two counts reaches the file, and WriteFile puts the real count in `put`.
  // With 26 bytes to write, the steps 3 and 2 leave 21 for the third call.
  return WriteFile(file, bytes, std::min(length, step.most), put, overlapped);
}

// Run this before each write under test: a counter left over from the case before would skip steps
// of the new plan.
void Plan(std::vector<WriteStep> planned) {
  steps = std::move(planned);
  calls = 0;
}

ByteBlock Bytes(std::string_view text) {
  return ByteBlock(text.begin(), text.end());
}

// Widens unit by unit, which is right for ASCII only, so the scratch paths handed in must be
// ASCII.
std::wstring WideOf(const std::string& ascii) {
  return std::wstring(ascii.begin(), ascii.end());
}

constexpr std::string_view kNew = "NorvaneRecord 2\r\nF a.dll\r\n";

// Both tests below walk this table. The replacement test leaves out `calls` and `taken`, since it
// looks at the file in its final place instead.
const struct {
  const char* name;
  std::vector<WriteStep> steps;
  bool written;
  DWORD error;  // when not written
  std::size_t calls;
  std::size_t taken;  // bytes in the file after the write
} kWriteCases[] = {
    {"one write takes all", {}, true, 0, 1, kNew.size()},
    {"short writes, then the rest", {{3, 0}, {2, 0}}, true, 0, 3, kNew.size()},
    {"a short write, then the disk is full",
     {{3, 0}, {0, ERROR_DISK_FULL}},
     false,
     ERROR_DISK_FULL,
     2,
     3},
    {"a write that takes nothing without failing",
     {{4, 0}, {0, 0}},
     false,
     ERROR_WRITE_FAULT,
     2,
     4},
    {"the first write fails", {{0, ERROR_HANDLE_DISK_FULL}}, false, ERROR_HANDLE_DISK_FULL, 1, 0},
};

TEST(CompleteWriteTest, WritesOnAfterAShortWriteAndFailsWithTheFailingWritesError) {
  ScratchDirectory scratch("complete-write");
  for (const auto& c : kWriteCases) {
    const std::string path = scratch / "out.bin";
    // CREATE_ALWAYS empties the file the previous case left, so the size below counts this case's
    // bytes alone. The handle shares nothing and must close at the end of each pass, or the next
    // create would fail.
    const UniqueHandle file(CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                        FILE_ATTRIBUTE_NORMAL, nullptr));
    ASSERT_TRUE(file) << c.name;
    Plan(c.steps);
    // Clears what the set-up left behind, so that an error read afterwards belongs to the write.
    SetLastError(ERROR_SUCCESS);
    const bool written =
        WriteWholeBuffer(file.Get(), kNew.data(), static_cast<DWORD>(kNew.size()), PlannedWrite);
    // Read before any expectation runs, as those may call functions that change the thread's last
    // error.
    const DWORD error = GetLastError();
    EXPECT_EQ(written, c.written) << c.name;
    if (!c.written)
      EXPECT_EQ(error, c.error) << c.name;
    EXPECT_EQ(calls, c.calls) << c.name;
    LARGE_INTEGER size{};
    ASSERT_TRUE(GetFileSizeEx(file.Get(), &size));
    EXPECT_EQ(size.QuadPart, static_cast<LONGLONG>(c.taken)) << c.name;
  }
  // The handle is invalid and the first planned step fails, so success with a count of 0 calls
  // shows that a length of 0 returns before the writer is reached.
  Plan({{0, ERROR_DISK_FULL}});
  EXPECT_TRUE(WriteWholeBuffer(INVALID_HANDLE_VALUE, kNew.data(), 0, PlannedWrite))
      << "nothing to write asks for no write";
  EXPECT_EQ(calls, 0u);
}

TEST(SmallFileReplacementTest, TheOldFileStandsUnlessTheNewOneIsWrittenWhole) {
  ScratchDirectory scratch("small-file-replacement");
  const std::string path = scratch / "Uninstall.dat";
  for (const auto& c : kWriteCases) {
    for (const bool keptOpen : {false, true}) {
      // Put back on each pass, because a case that succeeds leaves the new content there.
      ASSERT_TRUE(WriteWholeFile(path, "the earlier record"));
      Plan(c.steps);
      SetLastError(ERROR_SUCCESS);
      bool replaced = false;
      if (keptOpen) {
        // The returned handle is a temporary that closes at the end of this statement, before the
        // file is read back and before the next pass writes to the path.
        replaced = ReplaceFileKeptOpen(WideOf(path), kNew, FILE_SHARE_READ | FILE_SHARE_DELETE,
                                       PlannedWrite)
                       .Valid();
      } else {
        replaced = ReplaceFileWhole(WideOf(path), kNew, PlannedWrite);
      }
      const DWORD error = GetLastError();
      const std::string name = std::string(c.name) + (keptOpen ? ", kept open" : "");
      EXPECT_EQ(replaced, c.written) << name;
      if (!c.written)
        EXPECT_EQ(error, c.error) << name << ": the write's error, not the clean-up's";
      EXPECT_EQ(ReadWholeFile(path), c.written ? Bytes(kNew) : Bytes("the earlier record")) << name;
      // The new content must not stay behind under the side name, whether the replacement
      // succeeded or failed.
      EXPECT_FALSE(PathExists(path + ".new")) << name;
    }
  }
}

TEST(SmallFileReplacementTest, TheKeptHandleAppendsToTheReplacedFile) {
  ScratchDirectory scratch("small-file-kept");
  const std::string path = scratch / "a.journal";
  // Longer than the new content on purpose: overwriting in place without cutting the file would
  // leave a tail that the last comparison shows.
  ASSERT_TRUE(WriteWholeFile(path, "an earlier journal, longer than the new one"));
  UniqueHandle file =
      ReplaceFileKeptOpen(WideOf(path), "P D:\\a\r\n", FILE_SHARE_READ | FILE_SHARE_DELETE);
  ASSERT_TRUE(file);
  // The kept handle must stand at the end of the new content; at the start, these 3 bytes would
  // overwrite "P D" instead of following the line.
  ASSERT_TRUE(WriteWholeBuffer(file.Get(), "C\r\n", 3));
  // This open shares reading, writing and deleting, so its refusal comes from the kept handle's
  // share mode, which has no FILE_SHARE_WRITE.
  const UniqueHandle writer(CreateFileA(path.c_str(), GENERIC_WRITE,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                        nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  EXPECT_FALSE(writer) << "no other writer while it is held";
  file.Reset();
  EXPECT_EQ(ReadWholeFile(path), Bytes("P D:\\a\r\nC\r\n"));
}

TEST(SmallFileReplacementTest, AMissingFolderFailsWithNothingMade) {
  ScratchDirectory scratch("small-file-no-folder");
  const std::string path = scratch / "none\\Uninstall.dat";
  EXPECT_FALSE(ReplaceFileWhole(WideOf(path), kNew));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
  EXPECT_FALSE(ReplaceFileKeptOpen(WideOf(path), kNew, FILE_SHARE_READ | FILE_SHARE_DELETE));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
  // Neither the missing folder nor a side file may have been created on the way to the failure.
  EXPECT_TRUE(NamesIn(scratch.Path()).empty());
}

TEST(SmallFileReplacementTest, AFolderInThePlaceIsNotReplaced) {
  ScratchDirectory scratch("small-file-folder");
  const std::string path = scratch / "Uninstall.dat";
  ASSERT_TRUE(CreateDirectoryA(path.c_str(), nullptr));
  EXPECT_FALSE(ReplaceFileWhole(WideOf(path), kNew));
  EXPECT_NE(AttributesOf(path) & FILE_ATTRIBUTE_DIRECTORY, 0u) << GetLastError();
  EXPECT_EQ(NamesIn(scratch.Path()), std::vector<std::string>{"Uninstall.dat"}) << "no .new left";
}

}  // namespace
