// The services handlers call: the information box, the temporary folder,
// writing a byte block to a file.
#include <windows.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "runtime/RuntimeServices.h"
#include "tests/runtime/ChildProcess.h"
#include "win/FindHandle.h"
#include "win/UniqueHandle.h"

namespace {

// A file that cannot be opened gives "<missing>", so a test can tell it from an empty file, which
// gives "". One read of at most 65536 bytes is made; a test with a larger file would see it cut.
std::string ReadFileBytes(const std::string& path) {
  const UniqueHandle file(
      CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
  if (!file.Valid())
    return "<missing>";
  std::string bytes(1 << 16, '\0');
  DWORD read = 0;
  ReadFile(file.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr);
  bytes.resize(read);
  return bytes;
}

// A folder that cannot be searched gives an empty list. Otherwise "." and ".." are in it, and the
// names stay in the order the file system gives them.
std::vector<std::string> Listing(const std::string& folder) {
  std::vector<std::string> names;
  WIN32_FIND_DATAA found;
  const FindHandle search(FindFirstFileA((folder + "\\*").c_str(), &found));
  if (!search)
    return names;
  // FindFirstFileA has already filled in the first entry, so it is stored before the next one is
  // asked for.
  do
    names.push_back(found.cFileName);
  while (FindNextFileA(search.Get(), &found));
  return names;
}

class ScratchFolder : public testing::Test {
 protected:
  // The result is ignored, so a folder left by an earlier run is simply used again.
  void SetUp() override { CreateDirectoryA(folder.c_str(), nullptr); }
  void TearDown() override {
    // RemoveDirectoryA removes only an empty folder, so the files go first. DeleteFileA does not
    // remove folders, so a test must not leave a subfolder here.
    for (const std::string& name : Listing(folder)) {
      if (name != "." && name != "..")
        DeleteFileA((folder + "\\" + name).c_str());
    }
    RemoveDirectoryA(folder.c_str());
  }
  const std::string folder = "services-scratch";
};

TEST_F(ScratchFolder, WritesTheWholeBlockCreatingOrTruncating) {
  const std::string path = folder + "\\out.bin";
  ByteBlock block(5000);
  // Steps of 7 modulo 256 pass through all 256 byte values before repeating, so zero, carriage
  // return and line feed are all in the block. A write that stopped at a zero or translated line
  // ends would not compare equal.
  for (std::size_t i = 0; i < block.size(); ++i)
    block[i] = static_cast<std::uint8_t>(i * 7);
  ASSERT_TRUE(WriteByteBlockToFile(path, block));
  EXPECT_EQ(ReadFileBytes(path), std::string(block.begin(), block.end()));
  // An existing longer file is cut to the new block.
  ASSERT_TRUE(WriteByteBlockToFile(path, ByteBlock{'a', 'b'}));
  EXPECT_EQ(ReadFileBytes(path), "ab");
  ASSERT_TRUE(WriteByteBlockToFile(path, ByteBlock{}));
  EXPECT_EQ(ReadFileBytes(path), "");
}

TEST_F(ScratchFolder, WritesAStoredBlockStraightFromItsImage) {
  // The bytes lie directly behind the header, as in a stored image. The header's 3 covers "xyz";
  // the '!' after it must not reach the file.
  static const struct {
    StoredByteBlockHeader header;
    char bytes[4];
  } stored = {{1, 3}, {'x', 'y', 'z', '!'}};
  const std::string path = folder + "\\stored.bin";
  ASSERT_TRUE(WriteStoredByteBlockToFile(path, stored.header));
  EXPECT_EQ(ReadFileBytes(path), "xyz");
}

TEST_F(ScratchFolder, FailsWithoutWritingWhenItCannotOpen) {
  const std::string held = folder + "\\held.bin";
  ASSERT_TRUE(WriteByteBlockToFile(held, ByteBlock{'o', 'l', 'd'}));
  // This handle does not share writing, so opening the file for writing fails for as long as it is
  // open.
  UniqueHandle other(
      CreateFileA(held.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
  ASSERT_NE(other.Get(), INVALID_HANDLE_VALUE);
  struct Case {
    std::string path;
    const char* why;
  };
  const Case cases[] = {
      {"", "empty path"},
      {held, "held open by another handle"},
      {folder + "\\missing\\x.bin", "missing folder"},
      {folder, "a folder"},
  };
  // Taken once held.bin exists. An equal listing afterwards shows that no case left a new file or
  // made the missing folder, and the "old" read below shows that the held file was not truncated.
  const std::vector<std::string> before = Listing(folder);
  for (const Case& c : cases) {
    EXPECT_FALSE(WriteByteBlockToFile(c.path, ByteBlock{'n', 'e', 'w'})) << c.why;
  }
  other.Reset();
  EXPECT_EQ(Listing(folder), before);
  EXPECT_EQ(ReadFileBytes(held), "old");
}

TEST(RuntimeSpecialFolder, TemporaryFolderEndsInOneBackslash) {
  char expected[MAX_PATH + 1] = {};
  // On success the length leaves out the terminating null, so it is exactly the number of bytes to
  // compare.
  DWORD length = GetTempPathA(MAX_PATH, expected);
  ASSERT_GT(length, 0u);
  AnsiText folder = GetRuntimeSpecialFolder(kTemporaryFolder);
  EXPECT_EQ(folder, AnsiText(expected, length));
  EXPECT_EQ(folder.back(), '\\');
  // Each of these numbers gives empty text, not an error or some other folder.
  for (std::int32_t type : {0, 5, 10, 12, -1}) {
    EXPECT_EQ(GetRuntimeSpecialFolder(type), "") << type;
  }
}

// GetTempPath looks at TMP before the other variables, so setting it steers the result. The
// longest path that fits is 258 bytes, the backslash and the terminating null, 260 in all; the
// last case has 303 bytes before its backslash.
TEST(RuntimeSpecialFolder, FollowsTheEnvironmentAndGivesNothingWhenTooLong) {
  char saved[MAX_PATH * 4] = {};
  DWORD savedLength = GetEnvironmentVariableA("TMP", saved, sizeof saved);
  struct Case {
    std::string tmp;
    std::string expected;
  };
  const std::string deep = "C:\\" + std::string(255, 'd');  // 258 bytes, 259 with the backslash
  const Case cases[] = {
      {"C:\\short", "C:\\short\\"},
      {"C:\\short\\", "C:\\short\\"},
      {deep, deep + "\\"},
      {"C:\\" + std::string(300, 'l'), ""},
  };
  for (const Case& c : cases) {
    SetEnvironmentVariableA("TMP", c.tmp.c_str());
    EXPECT_EQ(GetRuntimeSpecialFolder(kTemporaryFolder), c.expected) << c.tmp.size();
  }
  // A length of 0 means TMP was not set, and null removes it again. The loop uses EXPECT, which
  // goes on after a mismatch, so the restore is still reached and later tests see the old folder.
  SetEnvironmentVariableA("TMP", savedLength > 0 ? saved : nullptr);
}

// The directory comes from GetTempPathW as GBK: Chinese folders whatever the
// process code page, the 260-byte limit counted in GBK bytes (128 characters
// of two bytes reach it where 131 UTF-16 units would not), and a folder GBK
// cannot hold is no temporary directory.
TEST(RuntimeSpecialFolder, TemporaryFolderInGbk) {
  wchar_t saved[MAX_PATH * 4] = {};
  // The size is counted in wchar_t here, not in bytes, so sizeof would be wrong.
  const DWORD savedLength = GetEnvironmentVariableW(L"TMP", saved, MAX_PATH * 4);
  const std::wstring an = L"\x5B89";  // 安, B0 B2
  std::wstring fits = L"C:\\";
  std::wstring tooLong = L"C:\\";
  AnsiText fitsGbk = "C:\\";
  // Each round adds one UTF-16 unit but two GBK bytes: after 127 rounds there are 130 units
  // against 257 bytes. The one character more in tooLong makes that 131 against 259.
  for (int i = 0; i < 127; ++i) {
    fits += an;
    tooLong += an;
    fitsGbk += "\xB0\xB2";
  }
  tooLong += an;
  const struct {
    std::wstring tmp;
    AnsiText expected;
  } cases[] = {
      {L"C:\\\x8BFA\x6587", "C:\\\xC5\xB5\xCE\xC4\\"},  // 诺文
      {fits, fitsGbk + "\\"},                           // 257 GBK bytes and the backslash
      {tooLong, ""},                                    // 259 and the backslash
      {L"C:\\\x0100", ""},                              // Ā: best fit would give ā
  };
  for (const auto& c : cases) {
    SetEnvironmentVariableW(L"TMP", c.tmp.c_str());
    EXPECT_EQ(GetRuntimeSpecialFolder(kTemporaryFolder), c.expected) << c.tmp.size();
  }
  SetEnvironmentVariableW(L"TMP", savedLength > 0 ? saved : nullptr);
}

// While the box is up, its modal loop dispatches this thread's timer: the
// callback looks at the box and the other window, then presses OK.
struct BoxObservation {
  HWND other = nullptr;
  // This value and the next are the ones the test rejects, so a callback that never ran cannot
  // pass.
  bool seen = false;
  bool otherEnabled = true;
  std::wstring texts;
};
// A timer callback gets no pointer of the caller's, so it finds the test's record here. Set only
// while the box test waits; the callback runs on the same thread, so no lock is needed.
BoxObservation* observation = nullptr;

void CALLBACK InspectBox(HWND, UINT, UINT_PTR timer, DWORD) {
  // #32770 is the window class of system dialogs, message boxes included. If the box is not up
  // yet, the timer keeps running and the next tick looks again.
  HWND box = FindWindowW(L"#32770", nullptr);
  if (box == nullptr)
    return;
  KillTimer(nullptr, timer);
  observation->seen = true;
  // Has to be read while the box is up, because the window is enabled again once it closes.
  observation->otherEnabled = IsWindowEnabled(observation->other) != FALSE;
  observation->texts = TextsOfWindow(box);
  // Posted, not sent, so this callback returns before the box handles its OK.
  PostMessageW(box, WM_COMMAND, IDOK, 0);
}

TEST(InformationBox, IsTaskModalAndShowsTheGbkTextsAsWide) {
  BoxObservation seen;
  seen.other = CreateWindowExW(0, L"STATIC", L"other", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 100,
                               100, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(seen.other, nullptr);
  observation = &seen;
  // Without a window the given id is ignored; the system picks one, and the callback receives it
  // as its timer argument to stop it.
  SetTimer(nullptr, 0, 100, InspectBox);
  // "请选择安装路径" / "信息", MB_OK | MB_ICONINFORMATION
  int answer = ShowInformationBox("\xC7\xEB\xD1\xA1\xD4\xF1\xB0\xB2\xD7\xB0\xC2\xB7\xBE\xB6", 64,
                                  "\xD0\xC5\xCF\xA2");
  // The record is a local of this test, so the pointer must not outlast it.
  observation = nullptr;
  EXPECT_EQ(answer, IDOK);
  EXPECT_TRUE(seen.seen);
  EXPECT_FALSE(seen.otherEnabled) << "task-modal: the thread's other windows are disabled";
  EXPECT_NE(seen.texts.find(L"\x8BF7\x9009\x62E9\x5B89\x88C5\x8DEF\x5F84"), std::wstring::npos);
  EXPECT_NE(seen.texts.find(L"\x4FE1\x606F"), std::wstring::npos);
  EXPECT_TRUE(IsWindowEnabled(seen.other));
  DestroyWindow(seen.other);
}

}  // namespace
