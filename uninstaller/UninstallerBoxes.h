#pragma once
// What the uninstaller shows: its question and its message boxes, all with
// the caption "Norvane卸载". The GBK texts are converted with code page 936
// and shown through the wide function, so they read right whatever the
// process ANSI code page.

#include <vector>

#include "text/ByteBlock.h"

// "确定要卸载 Norvane 吗？" with the buttons 是 and 否 (MB_YESNO); true for 是.
bool AskToUninstall();

// "Norvane 已成功卸载" (MB_ICONINFORMATION).
void ShowUninstalled();

// What could not be removed, one path to a line (the first ones, when there
// are many), and that a second run removes it once it is free
// (MB_ICONWARNING).
void ShowLeftOver(const std::vector<AnsiText>& paths);

// The record cannot be read: nothing was removed (MB_ICONERROR).
void ShowRecordUnreadable();

// The record is not this folder's (installation/RecordPlace.h): nothing was
// removed (MB_ICONERROR).
void ShowRecordOfAnotherFolder();

// "另一个 Norvane 安装或卸载正在进行，请稍后重试" (MB_ICONINFORMATION).
void ShowAnotherInstallationRuns();

// "Norvane 正在运行，请关闭后重试" (MB_ICONINFORMATION).
void ShowProductRuns();

// "卸载为所有用户安装的 Norvane 需要管理员权限，未删除任何文件。"
// (MB_ICONERROR): the installation is every user's, and no administrator
// runs the uninstaller.
void ShowNeedsAdministrator();
