// A window that never looks hung: the copy of the installer with one large
// file (tests/e2e/ZeroEntryProduct.h) installs, its writer held half-way
// through that file for longer than Windows' 5 seconds, as a slow disk would
// hold it, while this process asks IsHungAppWindow about its window every
// 250 ms. Wine's IsHungAppWindow follows the Windows rule: true once the
// window's thread has not looked at its queue for 5 seconds. Clicks made
// meanwhile do nothing, and the bar shows the entries' percentages: 33
// while the large file (the third of three entries) is written, 100 at the
// end. Nor does the window let the session end half-way: asked
// WM_QUERYENDSESSION as a logoff asks it, it answers no (0) while it
// unpacks, and yes on the other pages.
#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/e2e/InstallerDriver.h"
#include "tests/e2e/ZeroEntryProduct.h"
#include "tests/support/FileTree.h"

namespace {

using e2e::InstallerDriver;
using e2e::Wide;

constexpr DWORD kHungPollMilliseconds = 250;
// How long the writer is held: past the 5 seconds after which a window
// whose thread does not look at its queue counts as hung.
constexpr ULONGLONG kHeldMilliseconds = 6000;
// Guards against a hang only: how long the run may take to reach the point.
constexpr ULONGLONG kReachLimitMilliseconds = 60000;

// The size of a file, or empty when it is not there.
std::optional<ULONGLONG> FileSize(const std::string& path) {
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data))
    return std::nullopt;
  return (static_cast<ULONGLONG>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

// A click on the window's control as the mouse makes it: button down and up
// posted at the control's centre.
void PostClick(HWND control) {
  RECT client{};
  GetClientRect(control, &client);
  const LPARAM centre = MAKELPARAM(client.right / 2, client.bottom / 2);
  PostMessageW(control, WM_LBUTTONDOWN, MK_LBUTTON, centre);
  PostMessageW(control, WM_LBUTTONUP, 0, centre);
}

// The window's answer to the session's end query, sent from this process as
// Windows sends it at a logoff; empty when none comes in time.
std::optional<LRESULT> SessionEndAnswer(HWND window) {
  DWORD_PTR answer = 0xCC;
  if (!SendMessageTimeoutW(window, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF, SMTO_NORMAL, 5000,
                           &answer))
    return std::nullopt;
  return static_cast<LRESULT>(answer);
}

TEST(ResponsiveWindow, NeverLooksHungNorLetsTheSessionEndWhileOneLargeFileIsWritten) {
  ScratchDirectory scratch("e2e-responsive-case");
  const std::string temporary = scratch / "temp";
  ASSERT_TRUE(CreateDirectoryA(temporary.c_str(), nullptr));
  const std::string destination = scratch / "installed";
  const std::string largeFile = destination + "\\Norvane\\data.bin";
  const std::string signal = scratch / "held";

  std::vector<EnvironmentSetting> environment = e2e::HeldHalfWayThroughTheLargeFile(Wide(signal));
  environment.push_back({L"TEMP", Wide(temporary)});
  environment.push_back({L"TMP", Wide(temporary)});
  InstallerDriver driver;
  ASSERT_TRUE(driver.Start({e2e::ZeroEntrySetupPath(), Wide(scratch.Path()), environment}));
  ASSERT_TRUE(driver.TypePath(Wide(destination)));
  const HWND window = driver.Window();
  const HWND installButton = driver.Button(e2e::kInstallText);
  const HWND browseButton = driver.Button(e2e::kBrowseText);
  const HWND bar = driver.ProgressBar();
  ASSERT_TRUE(installButton != nullptr && browseButton != nullptr && bar != nullptr);
  EXPECT_EQ(SessionEndAnswer(window), TRUE) << "on the directory page";

  ASSERT_TRUE(driver.Press(e2e::kInstallText));
  int hungAnswers = 0;
  int questions = 0;
  const auto ask = [&] {
    ++questions;
    if (IsHungAppWindow(window))
      ++hungAnswers;
  };
  for (const ULONGLONG start = GetTickCount64();
       !PathExists(signal) && GetTickCount64() - start < kReachLimitMilliseconds;
       Sleep(kHungPollMilliseconds))
    ask();
  ASSERT_TRUE(PathExists(signal)) << "the writer never reached the large file's middle";
  const std::optional<ULONGLONG> heldSize = FileSize(largeFile);
  ASSERT_TRUE(heldSize.has_value());
  EXPECT_GT(*heldSize, 0u);
  EXPECT_LT(*heldSize, e2e::kZeroEntrySize);

  // Held: the window's thread waits for the writer. The bar's position is
  // read by a message the installer answers from inside the walk.
  const ULONGLONG heldSince = GetTickCount64();
  std::optional<int> barWhileLarge;
  for (; GetTickCount64() - heldSince < kReachLimitMilliseconds; Sleep(kHungPollMilliseconds)) {
    ask();
    barWhileLarge = driver.BarPosition(2000);
    if (barWhileLarge == 33)
      break;
  }
  const std::optional<LRESULT> sessionEndWhileLarge = SessionEndAnswer(window);
  driver.Press(e2e::kInstallText);
  driver.Press(e2e::kBrowseText);
  PostClick(installButton);
  PostClick(browseButton);
  PostClick(bar);
  PostClick(window);
  for (; GetTickCount64() - heldSince < kHeldMilliseconds; Sleep(kHungPollMilliseconds))
    ask();
  ask();
  EXPECT_EQ(FileSize(largeFile), heldSize) << "the writer went on while held";
  ASSERT_TRUE(DeleteFileA(signal.c_str()));

  const e2e::InstallOutcome outcome = driver.WaitForInstallOutcome(60000);
  EXPECT_EQ(hungAnswers, 0) << "IsHungAppWindow answered true " << hungAnswers << " times of "
                            << questions;
  EXPECT_EQ(barWhileLarge, 33);
  EXPECT_EQ(sessionEndWhileLarge, FALSE) << "the session may end while the product is unpacked";
  ASSERT_FALSE(outcome.timedOut);
  EXPECT_FALSE(outcome.box.has_value());
  EXPECT_TRUE(outcome.finishedPage);
  EXPECT_EQ(FileSize(largeFile), e2e::kZeroEntrySize);

  // The clicks waited in the queue and were taken once the installation had
  // returned to the loop: none of them did anything.
  ASSERT_TRUE(driver.Responsive());
  EXPECT_EQ(driver.VisiblePage(), e2e::Page::kFinished);
  EXPECT_EQ(driver.BarPosition(), 100);
  EXPECT_FALSE(driver.HasDialog()) << "a click opened a box or the folder picker";
  EXPECT_EQ(SessionEndAnswer(window), TRUE) << "on the finished page";
  ASSERT_TRUE(driver.Close());
  const std::optional<DWORD> exitCode = driver.WaitForExit();
  ASSERT_TRUE(exitCode.has_value());
  EXPECT_EQ(*exitCode, 0u);
}

}  // namespace
