// Neither shortcut writer can be had: the script host's server wshom.ocx is
// switched off for this test and every process it starts (WINEDLLOVERRIDES,
// set by CTest; Wine takes it from the environment a Wine process started
// with, not from a child's environment block), and the shell's shortcut
// class points at a library that does not exist (shell32 itself, which
// serves it, cannot be switched off). The shortcut already on the desktop
// is not deleted for a new one that cannot be written: it stays byte for
// byte, after "安装完成" (exit code 0: the window does not look at the
// shortcut) and under /S (exit code 0 too: the product is installed, and
// only the log tells that the shortcut is not).
#include <windows.h>

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "tests/e2e/InstallerDriver.h"
#include "tests/e2e/ScopedRegistryValue.h"
#include "tests/runtime/ChildProcess.h"
#include "tests/support/FileTree.h"
#include "tests/support/ShortcutFile.h"

namespace {

using e2e::SetupExecutablePath;
using e2e::Wide;

std::string Ansi(const std::wstring& wide) {
  char ansi[MAX_PATH * 2] = {};
  WideCharToMultiByte(CP_ACP, 0, wide.c_str(), -1, ansi, sizeof(ansi), nullptr, nullptr);
  return ansi;
}

TEST(NoShortcutWriter, TheEarlierShortcutStaysOnBothRoads) {
  const ScopedRegistryValue noShellLink(
      HKEY_LOCAL_MACHINE,
      L"Software\\Classes\\CLSID\\{00021401-0000-0000-C000-000000000046}\\InprocServer32", L"",
      REG_SZ, L"C:\\windows\\system32\\norvane-no-shell-link.dll");
  ASSERT_TRUE(noShellLink.Set());
  const ScratchDirectory scratch("e2e-no-writer");
  const std::wstring temporary = Wide(scratch / "temp");
  ASSERT_TRUE(CreateDirectoryW(temporary.c_str(), nullptr));
  const std::vector<EnvironmentSetting> ownTemporary = {{L"TEMP", temporary}, {L"TMP", temporary}};
  const std::string shortcut = Ansi(DesktopDirectory() + L"\\Norvane.lnk");
  const std::string earlier = "an earlier shortcut";
  const ByteBlock earlierBytes(earlier.begin(), earlier.end());
  ASSERT_TRUE(WriteWholeFile(shortcut, earlier));
  {
    e2e::InstallerDriver driver;
    ASSERT_TRUE(driver.Start({SetupExecutablePath(), Wide(scratch.Path()), ownTemporary}));
    ASSERT_TRUE(driver.TypePath(Wide(scratch / "by window")));
    ASSERT_TRUE(driver.PressInstallAndWait().finishedPage);
    ASSERT_TRUE(driver.Press(e2e::kFinishText));
    EXPECT_EQ(driver.WaitForExit(), 0u);
  }
  EXPECT_TRUE(ReadWholeFile(shortcut) == earlierBytes) << "after 安装完成";
  const ChildRun run =
      RunChild(L"\"" + SetupExecutablePath() + L"\" /S /D=" + Wide(scratch / "unattended"),
               Wide(scratch.Path()), {}, 60000, ownTemporary);
  ASSERT_TRUE(run.finished) << "the installer did not end";
  EXPECT_EQ(run.exitCode, 0u);
  EXPECT_TRUE(PathExists(scratch / "unattended\\Norvane\\Norvane.exe"));
  EXPECT_TRUE(ReadWholeFile(shortcut) == earlierBytes) << "after /S";
  DeleteFileA(shortcut.c_str());
}

}  // namespace
