// Whether a program file runs: told by the process's image file itself, not
// by its name or by its path's spelling.
#include "installation/RunningProgram.h"

#include <windows.h>

#include <string>

#include <gtest/gtest.h>

#include "tests/support/FileTree.h"
#include "text/TextConversion.h"
#include "win/UniqueHandle.h"

namespace {

std::wstring OwnProgram() {
  wchar_t path[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, path, MAX_PATH);
  return path;
}

AnsiText Gbk(const std::wstring& wide) {
  AnsiText text;
  EXPECT_TRUE(WideToGbkExact(wide, text));
  return text;
}

std::wstring Wide(const std::string& ansi) {
  wchar_t wide[MAX_PATH * 2] = {};
  MultiByteToWideChar(CP_ACP, 0, ansi.c_str(), -1, wide, MAX_PATH * 2);
  return wide;
}

// A process of the program at path, held before its first instruction.
struct SuspendedProcess {
  UniqueHandle process;
  UniqueHandle thread;
};

SuspendedProcess StartSuspended(const std::wstring& path) {
  std::wstring commandLine = L"\"" + path + L"\"";
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION started{};
  if (!CreateProcessW(path.c_str(), commandLine.data(), nullptr, nullptr, FALSE, CREATE_SUSPENDED,
                      nullptr, nullptr, &startup, &started))
    return {};
  return {UniqueHandle(started.hProcess), UniqueHandle(started.hThread)};
}

TEST(RunningProgramTest, TheRunningImageItselfCounts) {
  EXPECT_TRUE(ProgramIsRunning(Gbk(OwnProgram())));

  // Two copies of one program under one file name, "诺文\Norvane.exe" and
  // "other\Norvane.exe": only the started one runs, whichever way its path
  // is spelled, and neither once it has ended.
  const ScratchDirectory scratch("running-program-case");
  const std::wstring folder = Wide(scratch.Path()) + L"\\\x8BFA\x6587";
  const std::wstring other = Wide(scratch.Path()) + L"\\other";
  ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr));
  ASSERT_TRUE(CreateDirectoryW(other.c_str(), nullptr));
  const std::wstring started = folder + L"\\Norvane.exe";
  const std::wstring idle = other + L"\\Norvane.exe";
  ASSERT_TRUE(CopyFileW(OwnProgram().c_str(), started.c_str(), TRUE));
  ASSERT_TRUE(CopyFileW(OwnProgram().c_str(), idle.c_str(), TRUE));
  EXPECT_FALSE(ProgramIsRunning(Gbk(started)));

  const SuspendedProcess process = StartSuspended(started);
  ASSERT_TRUE(process.process);
  EXPECT_TRUE(ProgramIsRunning(Gbk(started)));
  EXPECT_TRUE(ProgramIsRunning(Gbk(folder + L"\\NORVANE.EXE")));
  EXPECT_TRUE(ProgramIsRunning(Gbk(folder + L"\\..\\\x8BFA\x6587\\norvane.exe")));
  EXPECT_FALSE(ProgramIsRunning(Gbk(idle)));

  TerminateProcess(process.process.Get(), 1);
  WaitForSingleObject(process.process.Get(), INFINITE);
  EXPECT_FALSE(ProgramIsRunning(Gbk(started)));
}

TEST(RunningProgramTest, NoFileRunsNowhere) {
  EXPECT_FALSE(ProgramIsRunning(""));
  EXPECT_FALSE(ProgramIsRunning("C:\\no such folder\\Norvane.exe"));
  // A lead byte without its trail byte is no GBK path.
  EXPECT_FALSE(ProgramIsRunning("C:\\\x81"));
}

}  // namespace
