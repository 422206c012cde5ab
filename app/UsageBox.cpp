#include "app/UsageBox.h"

#include <windows.h>

#include <string>

#include "app/window/InstallerDefinition.h"
#include "installation/ExitCodes.h"
#include "text/TextConversion.h"

namespace {

// The usage line: "用法：NorvaneSetup.exe [开关] [/D=目录]" (usage; 开关 the
// switches, 目录 a directory).
constexpr char kUsageLine[] =
    "\xD3\xC3\xB7\xA8\xA3\xBANorvaneSetup.exe [\xBF\xAA\xB9\xD8] [/D=\xC4\xBF\xC2\xBC]";

// The switches, each with its words after two spaces: a box's proportional
// font, which differs from one Windows to another, aligns no columns of
// names this long.
constexpr const char* kSwitchRows[] = {
    // "静默安装，不显示任何窗口" (install silently, showing no window)
    "/S  \xBE\xB2\xC4\xAC\xB0\xB2\xD7\xB0\xA3\xAC\xB2\xBB\xCF\xD4\xCA\xBE\xC8\xCE\xBA\xCE\xB4\xB0"
    "\xBF\xDA",
    // "为本机所有用户安装（需要管理员权限）" (install for every user of the
    // machine; needs an administrator)
    "/ALLUSERS  \xCE\xAA\xB1\xBE\xBB\xFA\xCB\xF9\xD3\xD0\xD3\xC3\xBB\xA7\xB0\xB2\xD7\xB0\xA3\xA8"
    "\xD0\xE8\xD2\xAA\xB9\xDC\xC0\xED\xD4\xB1\xC8\xA8\xCF\xDE\xA3\xA9",
    // "只为当前用户安装（默认）" (install for this user alone; the default)
    "/CURRENTUSER  \xD6\xBB\xCE\xAA\xB5\xB1\xC7\xB0\xD3\xC3\xBB\xA7\xB0\xB2\xD7\xB0\xA3\xA8\xC4"
    "\xAC\xC8\xCF\xA3\xA9",
    // "/REPAIR  修复安装：比较每个文件的内容，重写有差异的文件" (repair: compare every file's
    // content, rewrite the ones that differ)
    "/REPAIR  "
    "\xD0\xDE\xB8\xB4\xB0\xB2\xD7\xB0\xA3\xBA\xB1\xC8\xBD\xCF\xC3\xBF\xB8\xF6\xCE\xC4\xBC\xFE\xB5"
    "\xC4\xC4\xDA\xC8\xDD\xA3\xAC\xD6\xD8\xD0\xB4\xD3\xD0\xB2\xEE\xD2\xEC\xB5\xC4\xCE\xC4\xBC\xFE",
    // "/LOG=文件  将安装日志写入该文件" (write the installation's log into
    // that file)
    "/LOG=\xCE\xC4\xBC\xFE  \xBD\xAB\xB0\xB2\xD7\xB0\xC8\xD5\xD6\xBE\xD0\xB4\xC8\xEB\xB8\xC3\xCE"
    "\xC4\xBC\xFE",
    // "/D=目录  安装目录，须放在最后" (the installation directory, which must
    // come last)
    "/D=\xC4\xBF\xC2\xBC  \xB0\xB2\xD7\xB0\xC4\xBF\xC2\xBC\xA3\xAC\xD0\xEB\xB7\xC5\xD4\xDA\xD7\xEE"
    "\xBA\xF3",
    // "显示本说明" (show this text)
    "/? /H /HELP  \xCF\xD4\xCA\xBE\xB1\xBE\xCB\xB5\xC3\xF7",
};

// The notes below the switches: "开关不区分大小写。" (the switches are read
// in any case) and "/D= 的目录以 Norvane 结尾时，即为产品文件夹本身。" (a /D=
// directory that ends in Norvane is the product folder itself).
constexpr const char* kNotes[] = {
    "\xBF\xAA\xB9\xD8\xB2\xBB\xC7\xF8\xB7\xD6\xB4\xF3\xD0\xA1\xD0\xB4\xA1\xA3",
    "/D= \xB5\xC4\xC4\xBF\xC2\xBC\xD2\xD4 Norvane \xBD\xE1\xCE\xB2\xCA\xB1\xA3\xAC\xBC\xB4\xCE\xAA"
    "\xB2\xFA\xC6\xB7\xCE\xC4\xBC\xFE\xBC\xD0\xB1\xBE\xC9\xED\xA1\xA3",
};

// "退出代码（/S）：" (exit codes, /S)
constexpr char kExitCodesHead[] = "\xCD\xCB\xB3\xF6\xB4\xFA\xC2\xEB\xA3\xA8/S\xA3\xA9\xA3\xBA";

struct ExitCodeWords {
  std::int32_t exitCode;
  const char* words;
};

constexpr ExitCodeWords kExitCodeWords[] = {
    // "安装成功" (installed)
    {kSetupInstalled, "\xB0\xB2\xD7\xB0\xB3\xC9\xB9\xA6"},
    // "其他失败" (any other failure)
    {kSetupFailed, "\xC6\xE4\xCB\xFB\xCA\xA7\xB0\xDC"},
    // "目录拒绝写入" (the directory refuses files)
    {kSetupAccessDenied, "\xC4\xBF\xC2\xBC\xBE\xDC\xBE\xF8\xD0\xB4\xC8\xEB"},
    // "目录中的文件被其他程序占用" (a file in the directory is held by another
    // program)
    {kSetupFileInUse,
     "\xC4\xBF\xC2\xBC\xD6\xD0\xB5\xC4\xCE\xC4\xBC\xFE\xB1\xBB\xC6\xE4\xCB\xFB\xB3\xCC\xD0\xF2\xD5"
     "\xBC\xD3\xC3"},
    // "命令行或安装目录无效" (a bad command line or directory)
    {kSetupBadCommandLine,
     "\xC3\xFC\xC1\xEE\xD0\xD0\xBB\xF2\xB0\xB2\xD7\xB0\xC4\xBF\xC2\xBC\xCE\xDE\xD0\xA7"},
    // "磁盘已满" (the disk is full)
    {kSetupDiskFull, "\xB4\xC5\xC5\xCC\xD2\xD1\xC2\xFA"},
    // "Norvane 正在运行" (Norvane runs)
    {kSetupProductRunning, "Norvane \xD5\xFD\xD4\xDA\xD4\xCB\xD0\xD0"},
    // "需要管理员权限（/ALLUSERS）" (/ALLUSERS needs an administrator)
    {kSetupElevationRequired,
     "\xD0\xE8\xD2\xAA\xB9\xDC\xC0\xED\xD4\xB1\xC8\xA8\xCF\xDE\xA3\xA8/ALLUSERS\xA3\xA9"},
    // "系统帐户不能按用户安装（请用 /ALLUSERS）" (the system account cannot
    // install per user; use /ALLUSERS)
    {kSetupSystemNotSupported,
     "\xCF\xB5\xCD\xB3\xD5\xCA\xBB\xA7\xB2\xBB\xC4\xDC\xB0\xB4\xD3\xC3\xBB\xA7\xB0\xB2\xD7\xB0"
     "\xA3\xA8\xC7\xEB\xD3\xC3 /ALLUSERS\xA3\xA9"},
    // "另一个 Norvane 安装或卸载正在进行" (another Norvane installation or
    // uninstallation runs)
    {kSetupAlreadyRunning,
     "\xC1\xED\xD2\xBB\xB8\xF6 Norvane \xB0\xB2\xD7\xB0\xBB\xF2\xD0\xB6\xD4\xD8\xD5\xFD\xD4\xDA"
     "\xBD\xF8\xD0\xD0"},
    // "无法写入临时目录中的安装包副本" (the archive copy in the temporary
    // directory cannot be written)
    {kSetupArchiveCopyFailed,
     "\xCE\xDE\xB7\xA8\xD0\xB4\xC8\xEB\xC1\xD9\xCA\xB1\xC4\xBF\xC2\xBC\xD6\xD0\xB5\xC4\xB0\xB2\xD7"
     "\xB0\xB0\xFC\xB8\xB1\xB1\xBE"},
};

// "无法识别的命令行参数：" (a command-line word that is not recognised:)
constexpr char kUnknownHead[] =
    "\xCE\xDE\xB7\xA8\xCA\xB6\xB1\xF0\xB5\xC4\xC3\xFC\xC1\xEE\xD0\xD0\xB2\xCE\xCA\xFD\xA3\xBA";
// "命令行参数格式错误：" (a command-line switch written wrong:)
constexpr char kMalformedHead[] =
    "\xC3\xFC\xC1\xEE\xD0\xD0\xB2\xCE\xCA\xFD\xB8\xF1\xCA\xBD\xB4\xED\xCE\xF3\xA3\xBA";
// "/ALLUSERS 与 /CURRENTUSER 不能同时使用" (/ALLUSERS and /CURRENTUSER cannot
// be used together)
constexpr char kBothScopes[] =
    "/ALLUSERS \xD3\xEB /CURRENTUSER \xB2\xBB\xC4\xDC\xCD\xAC\xCA\xB1\xCA\xB9\xD3\xC3";

// The fault's line; the word is shown as it stands on the line, in UTF-16,
// whatever GBK holds.
std::wstring FaultLine(const InstallerOptions& options) {
  switch (options.fault) {
    case CommandLineFault::kNone:
      return {};
    case CommandLineFault::kUnknownSwitch:
      return GbkToWideString(kUnknownHead) + options.faultyWord;
    case CommandLineFault::kMalformedSwitch:
      return GbkToWideString(kMalformedHead) + options.faultyWord;
    case CommandLineFault::kConflictingScopes:
      return GbkToWideString(kBothScopes);
  }
  return {};
}

}  // namespace

const char* UsageWordsOfExitCode(std::int32_t exitCode) {
  for (const ExitCodeWords& entry : kExitCodeWords) {
    if (entry.exitCode == exitCode)
      return entry.words;
  }
  return nullptr;
}

std::wstring UsageText(const InstallerOptions& options) {
  std::wstring text;
  if (options.fault != CommandLineFault::kNone)
    text += FaultLine(options) + L"\r\n\r\n";
  text += GbkToWideString(kUsageLine) + L"\r\n\r\n";
  for (const char* row : kSwitchRows)
    text += GbkToWideString(row) + L"\r\n";
  text += L"\r\n";
  for (const char* note : kNotes)
    text += GbkToWideString(note) + L"\r\n";
  text += L"\r\n" + GbkToWideString(kExitCodesHead) + L"\r\n";
  for (const ExitCodeEntry& entry : kSetupExitCodes) {
    // The digits widened as they are (std::to_wstring would bring in the C
    // library's wide printf).
    const std::string digits = std::to_string(entry.value);
    text.append(digits.begin(), digits.end());
    if (const char* words = UsageWordsOfExitCode(entry.value))
      text += L"\t" + GbkToWideString(words);
    text += L"\r\n";
  }
  return text.substr(0, text.size() - 2);
}

void ShowUsageBox(const InstallerOptions& options) {
  const UINT icon = options.fault == CommandLineFault::kNone ? MB_ICONINFORMATION : MB_ICONERROR;
  MessageBoxW(nullptr, UsageText(options).c_str(),
              GbkToWideString(InstallerWindowDefinition().caption).c_str(),
              MB_OK | MB_TASKMODAL | icon);
}
