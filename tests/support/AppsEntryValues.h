#pragma once
// The Wine user's Apps entries of Norvane read back through the registry
// functions, as the system's list of programs reads them: the main key
// "Norvane" and the key "Norvane.<...>" of each other installation.

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

// HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall, below
// HKEY_CURRENT_USER (or HKEY_LOCAL_MACHINE), and its main Norvane key.
inline constexpr wchar_t kUninstallSubkey[] =
    L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall";
inline constexpr wchar_t kAppsEntrySubkey[] =
    L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Norvane";

// A REG_SZ value of the main key; none when the key or the value is missing.
std::optional<std::wstring> AppsEntryText(const wchar_t* name);
// A REG_DWORD value of the main key; none when the key or the value is
// missing.
std::optional<DWORD> AppsEntryNumber(const wchar_t* name);
bool AppsEntryExists();
// Deletes every Norvane entry key, the main one and the others (and
// nothing else); a missing key is no failure.
void DeleteAppsEntry(HKEY root = HKEY_CURRENT_USER);

// The names of the Norvane entry keys below root's Uninstall key, sorted:
// "Norvane" and every "Norvane.<...>". Below HKEY_LOCAL_MACHINE, its
// 32-bit view.
std::vector<std::wstring> AppsEntryKeyNames(HKEY root = HKEY_CURRENT_USER);
// The names of the values of the entry key keyName, sorted.
std::vector<std::wstring> AppsEntryValueNames(const std::wstring& keyName,
                                              HKEY root = HKEY_CURRENT_USER);
// A REG_SZ or REG_DWORD value of the entry key keyName.
std::optional<std::wstring> AppsEntryTextOf(const std::wstring& keyName, const wchar_t* name,
                                            HKEY root = HKEY_CURRENT_USER);
std::optional<DWORD> AppsEntryNumberOf(const std::wstring& keyName, const wchar_t* name,
                                       HKEY root = HKEY_CURRENT_USER);
