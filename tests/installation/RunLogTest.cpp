// The run's log: UTF-8 lines ending in CR LF, kept in memory until a flush,
// a file that replaces an earlier one, and the paths it cannot be created at.
#include "installation/RunLog.h"

#include <windows.h>

#include <string>

#include <gtest/gtest.h>

#include "tests/support/FileTree.h"
#include "text/TextConversion.h"
#include "win/UniqueHandle.h"

namespace {

// The file's bytes as another program reads them while the log is open:
// sharing its writing.
std::string FileText(const std::string& path) {
  // OPEN_EXISTING makes a missing file an error, so a log that was never created shows up as
  // unreadable.
  const UniqueHandle file(CreateFileW(GbkToWideString(path).c_str(), GENERIC_READ,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0,
                                      nullptr));
  // A single read takes at most 65536 bytes, so a longer log would come back cut short. The filler
  // is then trimmed to the count that was read.
  std::string text(64 * 1024, '\x7F');
  DWORD got = 0;
  // The marker differs from an empty string, so a test expecting "" proves that the file exists
  // and is empty.
  if (!file || !ReadFile(file.Get(), text.data(), static_cast<DWORD>(text.size()), &got, nullptr))
    return "(unreadable)";
  text.resize(got);
  return text;
}

class RunLogTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(PathExists(scratch.Path())); }
  std::wstring WidePath(const std::string& name) const { return GbkToWideString(scratch / name); }
  ScratchDirectory scratch{"run_log_scratch"};
};

TEST_F(RunLogTest, WritesUtf8LinesOnFlushAndWhenItGoes) {
  const std::string path = scratch / "run.log";
  {
    RunLog log;
    ASSERT_TRUE(log.Create(WidePath("run.log")));
    EXPECT_TRUE(log.IsOpen());
    // "D:\诺文": a GBK path, and a wide text GBK cannot hold.
    log.Line("directory: " + Utf8OfGbk("D:\\\xC5\xB5\xCE\xC4"));
    // U+00EB takes two bytes in UTF-8 (C3 AB) and U+2713 takes three (E2 9C 93), which are the
    // bytes expected below.
    log.Line("line: " + Utf8OfWide(L"a\x00EB\x2713"));
    // Create has already made the file, but both lines are still in memory.
    EXPECT_EQ(FileText(path), "");
    EXPECT_TRUE(log.Flush());
    EXPECT_EQ(FileText(path),
              "directory: D:\\\xE8\xAF\xBA\xE6\x96\x87\r\n"
              "line: a\xC3\xAB\xE2\x9C\x93\r\n");
    // These two lines are left unflushed, so only the log's destruction at the end of the scope
    // can write them. The empty one must still get its CR LF.
    log.Line("");
    log.Line("exit code: 0");
  }
  EXPECT_EQ(FileText(path),
            "directory: D:\\\xE8\xAF\xBA\xE6\x96\x87\r\n"
            "line: a\xC3\xAB\xE2\x9C\x93\r\n"
            "\r\n"
            "exit code: 0\r\n");
}

TEST_F(RunLogTest, WritesOutUnaskedOnlyPastItsBuffer) {
  const std::string path = scratch / "big.log";
  RunLog log;
  ASSERT_TRUE(log.Create(WidePath("big.log")));
  // With its CR LF each line adds 1024 bytes.
  const std::string line(1022, 'x');
  std::size_t kept = 0;
  // Stops before the line that would reach the buffer's size. With a buffer of 4096 bytes, three
  // lines (3072) would be kept and the fourth left for the step below.
  while (kept + line.size() + 2 < kRunLogBufferBytes) {
    log.Line(line);
    kept += line.size() + 2;
  }
  EXPECT_EQ(FileText(path).size(), 0u);
  // This line brings the total to the buffer's size or past it, and everything up to and including
  // it must reach the file without a Flush.
  log.Line(line);
  EXPECT_EQ(FileText(path).size(), kept + line.size() + 2);
}

TEST_F(RunLogTest, ReplacesAnEarlierLog) {
  const std::string path = scratch / "old.log";
  // The old text is longer than the new, so a file opened without being emptied would show its
  // tail after "new".
  ASSERT_TRUE(WriteWholeFile(path, "an earlier run, longer than the new one\r\n"));
  {
    RunLog log;
    ASSERT_TRUE(log.Create(WidePath("old.log")));
    log.Line("new");
  }
  EXPECT_EQ(FileText(path), "new\r\n");
}

TEST_F(RunLogTest, CannotBeCreated) {
  ASSERT_TRUE(CreateDirectoryA((scratch / "folder").c_str(), nullptr));
  // Held open by another program that shares nothing.
  const std::string held = scratch / "held.log";
  ASSERT_TRUE(WriteWholeFile(held, "kept"));
  // Share mode 0 makes every other open of the file fail for as long as this handle lives.
  UniqueHandle holder(
      CreateFileA(held.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
  ASSERT_TRUE(holder);
  const std::wstring paths[] = {
      L"",
      WidePath("missing\\run.log"),
      WidePath("folder"),
      WidePath("held.log"),
  };
  for (const std::wstring& path : paths) {
    RunLog log;
    EXPECT_FALSE(log.Create(path)) << testing::PrintToString(path);
    EXPECT_FALSE(log.IsOpen());
    // Writing to a log that failed to open must do no harm, and Flush must report that nothing was
    // written.
    log.Line("nowhere");
    EXPECT_FALSE(log.Flush());
  }
  // The file has to be released first, or the read that checks its old content would be refused as
  // well.
  holder.Reset();
  EXPECT_EQ(ReadWholeFile(held), ByteBlock({'k', 'e', 'p', 't'}));
  EXPECT_FALSE(PathExists(scratch / "missing"));
}

TEST_F(RunLogTest, ANeverOpenedLogWritesNothing) {
  RunLog log;
  EXPECT_FALSE(log.IsOpen());
  log.Line("nowhere");
  EXPECT_FALSE(log.Flush());
}

TEST(RunLogText, WindowsErrorsByNumberAndMessage) {
  const std::string denied = WindowsErrorText(ERROR_ACCESS_DENIED);
  EXPECT_EQ(denied.rfind("Windows error 5: ", 0), 0u) << denied;
  EXPECT_GT(denied.size(), std::string("Windows error 5: ").size());
  EXPECT_NE(denied.back(), '\n');
  EXPECT_NE(denied.back(), '\r');
  // 0x2FFFFFFF is 805306367. With no message text for a code, the number stands alone, without a
  // colon.
  EXPECT_EQ(WindowsErrorText(0x2FFFFFFF), "Windows error 805306367");
}

TEST(RunLogText, FlushKeepsTheLastError) {
  RunLog log;
  SetLastError(ERROR_DISK_FULL);
  log.Flush();
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DISK_FULL));
}

}  // namespace
