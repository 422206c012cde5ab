#pragma once
// The Wine user's Apps entry of Norvane read back through the registry
// functions, as the system's list of programs reads it.

#include <windows.h>

#include <optional>
#include <string>

// HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Norvane, below
// HKEY_CURRENT_USER.
inline constexpr wchar_t kAppsEntrySubkey[] =
    L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Norvane";

// A REG_SZ value; none when the key or the value is missing.
std::optional<std::wstring> AppsEntryText(const wchar_t* name);
// A REG_DWORD value; none when the key or the value is missing.
std::optional<DWORD> AppsEntryNumber(const wchar_t* name);
bool AppsEntryExists();
// Deletes the key (and nothing else); a missing key is no failure.
void DeleteAppsEntry();
