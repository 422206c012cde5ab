#include "uninstaller/UninstallerBoxes.h"

#include <windows.h>

#include "installation/RefusalTexts.h"
#include "text/TextConversion.h"

namespace {

// "Norvane卸载" (uninstall Norvane)
constexpr char kCaption[] = "Norvane\xD0\xB6\xD4\xD8";
// "确定要卸载 Norvane 吗？" (uninstall Norvane?)
constexpr char kQuestion[] = "\xC8\xB7\xB6\xA8\xD2\xAA\xD0\xB6\xD4\xD8 Norvane \xC2\xF0\xA3\xBF";
// "Norvane 已成功卸载" (Norvane was uninstalled)
constexpr char kUninstalled[] = "Norvane \xD2\xD1\xB3\xC9\xB9\xA6\xD0\xB6\xD4\xD8";
// "Norvane 未能完全卸载。以下文件未能删除：" (Norvane was not removed
// completely; these files could not be deleted:)
constexpr char kLeftOverHead[] =
    "Norvane \xCE\xB4\xC4\xDC\xCD\xEA\xC8\xAB\xD0\xB6\xD4\xD8\xA1\xA3\xD2\xD4\xCF\xC2\xCE\xC4\xBC"
    "\xFE\xCE\xB4\xC4\xDC\xC9\xBE\xB3\xFD\xA3\xBA";
// "请关闭正在使用它们的程序，然后再次运行卸载程序。" (close the programs
// that use them, then run the uninstaller again)
constexpr char kLeftOverTail[] =
    "\xC7\xEB\xB9\xD8\xB1\xD5\xD5\xFD\xD4\xDA\xCA\xB9\xD3\xC3\xCB\xFC\xC3\xC7\xB5\xC4\xB3\xCC\xD0"
    "\xF2\xA3\xAC\xC8\xBB\xBA\xF3\xD4\xD9\xB4\xCE\xD4\xCB\xD0\xD0\xD0\xB6\xD4\xD8\xB3\xCC\xD0\xF2"
    "\xA1\xA3";
// "无法读取 Norvane 的安装记录，未删除任何文件。" (the installation record
// of Norvane cannot be read; no file was deleted)
constexpr char kRecordUnreadable[] =
    "\xCE\xDE\xB7\xA8\xB6\xC1\xC8\xA1 Norvane \xB5\xC4\xB0\xB2\xD7\xB0\xBC\xC7\xC2\xBC\xA3\xAC\xCE"
    "\xB4\xC9\xBE\xB3\xFD\xC8\xCE\xBA\xCE\xCE\xC4\xBC\xFE\xA1\xA3";
// "Norvane 的安装记录与此文件夹不符，未删除任何文件。" (the installation
// record of Norvane does not match this folder; no file was deleted)
constexpr char kRecordOfAnotherFolder[] =
    "Norvane \xB5\xC4\xB0\xB2\xD7\xB0\xBC\xC7\xC2\xBC\xD3\xEB\xB4\xCB\xCE\xC4\xBC\xFE\xBC\xD0\xB2"
    "\xBB\xB7\xFB\xA3\xAC\xCE\xB4\xC9\xBE\xB3\xFD\xC8\xCE\xBA\xCE\xCE\xC4\xBC\xFE\xA1\xA3";
// "……": the list goes on.
constexpr char kMore[] = "\xA1\xAD\xA1\xAD";

// A box lists at most this many paths.
constexpr std::size_t kListedPaths = 10;

int ShowBox(const AnsiText& text, UINT style) {
  return MessageBoxW(nullptr, GbkToWideString(text).c_str(), GbkToWideString(kCaption).c_str(),
                     style);
}

}  // namespace

bool AskToUninstall() {
  return ShowBox(kQuestion, MB_YESNO | MB_ICONQUESTION) == IDYES;
}

void ShowUninstalled() {
  ShowBox(kUninstalled, MB_OK | MB_ICONINFORMATION);
}

void ShowLeftOver(const std::vector<AnsiText>& paths) {
  AnsiText text = AnsiText(kLeftOverHead) + "\r\n\r\n";
  for (std::size_t i = 0; i < paths.size() && i < kListedPaths; ++i)
    text += paths[i] + "\r\n";
  if (paths.size() > kListedPaths)
    text += AnsiText(kMore) + "\r\n";
  text += AnsiText("\r\n") + kLeftOverTail;
  ShowBox(text, MB_OK | MB_ICONWARNING);
}

void ShowRecordUnreadable() {
  ShowBox(kRecordUnreadable, MB_OK | MB_ICONERROR);
}

void ShowRecordOfAnotherFolder() {
  ShowBox(kRecordOfAnotherFolder, MB_OK | MB_ICONERROR);
}

void ShowAnotherInstallationRuns() {
  ShowBox(kAnotherInstallationRunsText, MB_OK | MB_ICONINFORMATION);
}

void ShowProductRuns() {
  ShowBox(kProductRunsText, MB_OK | MB_ICONINFORMATION);
}

void ShowNeedsAdministrator() {
  ShowBox(kUninstallNeedsAdministratorText, MB_OK | MB_ICONERROR);
}
