#pragma once
// The two refusals both programs show before anything is written or removed,
// GBK (code page 936): the installer's window in its information box, the
// uninstaller in its own (neither under /S, where only the exit code tells).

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
