// The form's texts do not depend on the process ANSI code page: on the test
// bench that code page is 936, the same as the texts', so a conversion that
// wrongly used CP_ACP would pass every other test. A child of this test
// executable runs in a code page 1252 locale and looks for itself.
#include <windows.h>

#include <algorithm>
#include <string>

#include <gtest/gtest.h>

#include "app/window/InstallerIdentifiers.h"
#include "app/InstallerMain.h"
#include "runtime/FormRuntime.h"
#include "tests/runtime/ChildProcess.h"
#include "text/TextConversion.h"

namespace {

// What the child saw, written to its result file.
constexpr DWORD kAllRight = 70;
constexpr DWORD kNotCodePage1252 = 71;
constexpr DWORD kLiteralWrong = 72;
constexpr DWORD kCaptionWrong = 73;
constexpr DWORD kWindowNotLoaded = 74;

// "Norvane安装包" in GBK, and the UTF-16 units it stands for.
constexpr char kCaptionGbk[] = "Norvane\xB0\xB2\xD7\xB0\xB0\xFC";
constexpr wchar_t kCaptionWide[] = L"Norvane\x5B89\x88C5\x5305";

constexpr wchar_t kResultOption[] = L"--result=";

DWORD CheckUnderTheChildsCodePage() {
  if (GetACP() != 1252)
    return kNotCodePage1252;
  const ByteBlock units = TextToWide(kCaptionGbk);
  const std::wstring expected(kCaptionWide);
  if (units.size() != (expected.size() + 1) * 2 || WideString(units) != expected)
    return kLiteralWrong;
  StartInstallerRuntime();
  HWND form = LoadWindow(kInstallerWindowId, kInstallerWindowComponentId);
  if (form == nullptr)
    return kWindowNotLoaded;
  wchar_t caption[64] = {};
  GetWindowTextW(form, caption, 64);
  return expected == caption ? kAllRight : kCaptionWrong;
}

// The result file named on the command line; written whole under another
// name first, so that the test never reads half of it.
void WriteResult(DWORD result) {
  std::wstring line = GetCommandLineW();
  std::size_t at = line.find(kResultOption);
  if (at == std::wstring::npos)
    return;
  const std::wstring path = line.substr(at + wcslen(kResultOption));
  const std::wstring part = path + L".part";
  HANDLE file = CreateFileW(part.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE)
    return;
  DWORD written = 0;
  WriteFile(file, &result, sizeof(result), &written, nullptr);
  CloseHandle(file);
  MoveFileExW(part.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING);
}

int RunChildRoleIfRequested() {
  if (ChildRoleRequested(L"code-page-1252")) {
    WriteResult(CheckUnderTheChildsCodePage());
    ExitProcess(0);
  }
  return 0;
}

// Runs before main, so the child never reaches the test runner (whose main
// insists on code page 936).
const int kChildRole = RunChildRoleIfRequested();

std::wstring WindowsPath(std::string unixPath) {
  std::replace(unixPath.begin(), unixPath.end(), '/', '\\');
  return L"Z:" + std::wstring(unixPath.begin(), unixPath.end());
}

// A Wine process takes its code pages from the Unix locale it was started
// in, and a Wine child of a Wine process gets its parent's whatever its
// environment says. So the child is started through the build's Wine
// wrapper, a Unix program, with the locale it names. Wine cannot wait for a
// Unix process, so the child's answer comes back in a file.
TEST(CodePage, GbkTextsReadRightUnderCodePage1252) {
  wchar_t folder[MAX_PATH] = {};
  GetCurrentDirectoryW(MAX_PATH, folder);
  const std::wstring result = std::wstring(folder) + L"\\code-page-1252.result";
  DeleteFileW(result.c_str());
  std::wstring command = L"\"" + WindowsPath(NORVANE_WINE_EXEC) + L"\" \"" + ThisExecutablePath() +
                         L"\" --child-role=code-page-1252 " + kResultOption + result;
  std::wstring environment = EnvironmentBlockWith({{L"NORVANE_LOCALE", L"en_US.UTF-8"}});
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION process{};
  ASSERT_TRUE(CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE,
                             CREATE_UNICODE_ENVIRONMENT, environment.data(), nullptr, &startup,
                             &process))
      << GetLastError();
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  DWORD answer = 0;
  bool answered = false;
  for (DWORD start = GetTickCount(); !answered && GetTickCount() - start < 60000; Sleep(100)) {
    HANDLE file = CreateFileW(result.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
      continue;
    DWORD read = 0;
    answered = ReadFile(file, &answer, sizeof(answer), &read, nullptr) && read == sizeof(answer);
    CloseHandle(file);
  }
  DeleteFileW(result.c_str());
  ASSERT_TRUE(answered) << "the child left no answer";
  EXPECT_NE(answer, kNotCodePage1252)
      << "the child did not get code page 1252: is the en_US.UTF-8 locale generated?";
  EXPECT_EQ(answer, kAllRight);
}

}  // namespace
