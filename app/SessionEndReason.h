#pragma once
// Why the installer holds the session's end up while it installs, on both
// roads (the window's SessionEndRefusal, the unattended run's
// SessionEndGuard): the text the logoff screen shows beside the program.

// "正在安装 Norvane" (installing Norvane), GBK.
inline constexpr char kInstallingReason[] = "\xD5\xFD\xD4\xDA\xB0\xB2\xD7\xB0 Norvane";
