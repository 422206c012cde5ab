#pragma once
// The Wine user's Apps entry of Norvane read back through the registry
// functions, as the system's list of programs reads it: the current user's
// below HKEY_CURRENT_USER, or every user's below HKEY_LOCAL_MACHINE in its
// 32-bit view (KEY_WOW64_32KEY).

#include <windows.h>

#include <optional>
#include <string>

// HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Norvane, below
// HKEY_CURRENT_USER or HKEY_LOCAL_MACHINE.
inline constexpr wchar_t kAppsEntrySubkey[] =
    L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Norvane";

// The entry of every user's (HKEY_LOCAL_MACHINE) rather than the current
// user's.
enum class EntryRoot { kCurrentUser, kMachine };

// A REG_SZ value; none when the key or the value is missing.
std::optional<std::wstring> AppsEntryText(const wchar_t* name,
                                          EntryRoot root = EntryRoot::kCurrentUser);
// A REG_DWORD value; none when the key or the value is missing.
std::optional<DWORD> AppsEntryNumber(const wchar_t* name, EntryRoot root = EntryRoot::kCurrentUser);
bool AppsEntryExists(EntryRoot root = EntryRoot::kCurrentUser);
// Deletes the key (and nothing else); a missing key is no failure.
void DeleteAppsEntry(EntryRoot root = EntryRoot::kCurrentUser);
