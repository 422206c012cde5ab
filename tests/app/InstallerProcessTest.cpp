// NorvaneSetup.exe as a process: it opens its window and, closed, ends with
// 0 having written nothing.
#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/runtime/ChildProcess.h"
#include "win/FindHandle.h"
#include "win/UniqueHandle.h"

namespace {

// The built executable, as Wine sees the build tree (drive Z: is the root).
std::wstring SetupExecutable() {
  // The macro has to be a string literal, since it is joined to "Z:" at compile time. Widening
  // char by char below suits ASCII paths only.
  std::string path = "Z:" NORVANE_SETUP_EXE;
  std::replace(path.begin(), path.end(), '/', '\\');
  return std::wstring(path.begin(), path.end());
}

// Gives one text per entry, made of its name and the low halves of its size and last write time,
// so that two snapshots compare with ==. Subfolders are not entered. A search that cannot start
// gives an empty list, which is why the test asserts that its first snapshot has entries.
std::vector<std::wstring> Listing(const std::wstring& folder) {
  std::vector<std::wstring> entries;
  WIN32_FIND_DATAW found;
  const FindHandle search(FindFirstFileW((folder + L"\\*").c_str(), &found));
  if (!search)
    return entries;
  do {
    entries.push_back(std::wstring(found.cFileName) + L" " + std::to_wstring(found.nFileSizeLow) +
                      L" " + std::to_wstring(found.ftLastWriteTime.dwLowDateTime));
  } while (FindNextFileW(search.Get(), &found));
  // FindNextFileW promises no order, and the comparison depends on it.
  std::sort(entries.begin(), entries.end());
  return entries;
}

std::wstring TemporaryFolder() {
  wchar_t path[MAX_PATH] = {};
  DWORD length = GetTempPathW(MAX_PATH, path);
  // GetTempPathW ends its path in a backslash, and Listing adds its own.
  if (length > 0 && path[length - 1] == L'\\')
    path[length - 1] = L'\0';
  return path;
}

TEST(InstallerProcess, ClosingTheWindowEndsWithZeroAndWritesNothing) {
  const std::wstring exe = SetupExecutable();
  const std::wstring exeFolder = FolderOf(exe);
  const std::vector<std::wstring> exeBefore = Listing(exeFolder);
  const std::vector<std::wstring> tempBefore = Listing(TemporaryFolder());
  ASSERT_FALSE(exeBefore.empty());
  bool stillOpenAfterEscape = false;
  ChildRun run = RunChild(L"\"" + exe + L"\"", exeFolder, [&](DWORD processId) {
    HWND window = WaitForProcessWindow(processId, nullptr, L"Norvane");
    // ASSERT leaves only this callback, not the test, which goes on to check how the child ended.
    ASSERT_NE(window, nullptr);
    HWND edit =
        FindWindowExW(FindWindowExW(window, nullptr, nullptr, nullptr), nullptr, L"Edit", nullptr);
    // Escape goes both to the edit control and to the window itself, as either could act on it.
    for (HWND target : {edit, window}) {
      if (target == nullptr)
        continue;
      // The low word is a repeat count of 1 and the next byte scan code 1, Escape. The key-up also
      // sets the two top bits, for a key that was down and is released.
      PostMessageW(target, WM_KEYDOWN, VK_ESCAPE, 0x00010001);
      PostMessageW(target, WM_CHAR, VK_ESCAPE, 0x00010001);
      PostMessageW(target, WM_KEYUP, VK_ESCAPE, 0xC0010001);
    }
    // Idle again means the posted keys were taken from the queue and handled.
    {
      const UniqueHandle process(
          OpenProcess(SYNCHRONIZE | PROCESS_QUERY_INFORMATION, FALSE, processId));
      ASSERT_NE(process.Get(), nullptr);
      Sleep(200);
      WaitForInputIdle(process.Get(), 10000);
    }
    // Noted before WM_CLOSE, since the window is expected to be gone once the run ends.
    stillOpenAfterEscape = IsWindow(window) != FALSE;
    PostMessageW(window, WM_CLOSE, 0, 0);
  });
  ASSERT_TRUE(run.finished);
  EXPECT_TRUE(stillOpenAfterEscape);
  EXPECT_EQ(run.exitCode, 0u);
  EXPECT_EQ(Listing(exeFolder), exeBefore);
  EXPECT_EQ(Listing(TemporaryFolder()), tempBefore);
}

}  // namespace
