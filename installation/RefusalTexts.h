#pragma once
// The refusals both programs show before anything is written or removed,
// GBK (code page 936): the installer's window in its information box, the
// uninstaller in its own (neither under /S, where only the exit code tells).

// "信息" (information): the caption of the installer's boxes.
inline constexpr char kInformationCaption[] = "\xD0\xC5\xCF\xA2";

// "另一个 Norvane 安装或卸载正在进行，请稍后重试" (another Norvane
// installation or uninstallation is in progress; try again later): the
// installation lock is held (InstallationLock.h).
inline constexpr char kAnotherInstallationRunsText[] =
    "\xC1\xED\xD2\xBB\xB8\xF6 Norvane \xB0\xB2\xD7\xB0\xBB\xF2\xD0\xB6\xD4\xD8\xD5\xFD\xD4"
    "\xDA\xBD\xF8\xD0\xD0\xA3\xAC\xC7\xEB\xC9\xD4\xBA\xF3\xD6\xD8\xCA\xD4";

// "Norvane 正在运行，请关闭后重试" (Norvane is running; close it and try
// again): the installation's Norvane.exe runs (RunningProgram.h).
inline constexpr char kProductRunsText[] =
    "Norvane \xD5\xFD\xD4\xDA\xD4\xCB\xD0\xD0\xA3\xAC\xC7\xEB\xB9\xD8\xB1\xD5\xBA\xF3\xD6"
    "\xD8\xCA\xD4";

// "为所有用户安装 Norvane 需要管理员权限，未安装任何内容。" (installing Norvane
// for every user needs an administrator; nothing was installed): /ALLUSERS
// without an administrator, when elevation was declined or cannot be had.
inline constexpr char kInstallNeedsAdministratorText[] =
    "\xCE\xAA\xCB\xF9\xD3\xD0\xD3\xC3\xBB\xA7\xB0\xB2\xD7\xB0 Norvane \xD0\xE8\xD2\xAA\xB9\xDC"
    "\xC0\xED\xD4\xB1\xC8\xA8\xCF\xDE\xA3\xAC\xCE\xB4\xB0\xB2\xD7\xB0\xC8\xCE\xBA\xCE\xC4\xDA"
    "\xC8\xDD\xA1\xA3";

// "卸载为所有用户安装的 Norvane 需要管理员权限，未删除任何文件。" (removing
// the Norvane installed for every user needs an administrator; no file was
// removed).
inline constexpr char kUninstallNeedsAdministratorText[] =
    "\xD0\xB6\xD4\xD8\xCE\xAA\xCB\xF9\xD3\xD0\xD3\xC3\xBB\xA7\xB0\xB2\xD7\xB0\xB5\xC4 Norvane "
    "\xD0\xE8\xD2\xAA\xB9\xDC\xC0\xED\xD4\xB1\xC8\xA8\xCF\xDE\xA3\xAC\xCE\xB4\xC9\xBE\xB3\xFD"
    "\xC8\xCE\xBA\xCE\xCE\xC4\xBC\xFE\xA1\xA3";
