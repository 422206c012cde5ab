/*
 * Reads the registry afresh on each call and keeps no state, so a check sees what was last
 * written.
 */
#include "tests/support/AppsEntryValues.h"

std::optional<std::wstring> AppsEntryText(const wchar_t* name) {
  wchar_t value[2048] = {};
  DWORD bytes = sizeof(value);
  // Text that does not fit in 2048 units with its terminator fails and reads as none.
  if (RegGetValueW(HKEY_CURRENT_USER, kAppsEntrySubkey, name, RRF_RT_REG_SZ, nullptr, value,
                   &bytes) != ERROR_SUCCESS)
    return std::nullopt;
  return std::wstring(value);
}

std::optional<DWORD> AppsEntryNumber(const wchar_t* name) {
  DWORD value = 0xCCCCCCCC;
  DWORD bytes = sizeof(value);
  // A value stored as text fails the type check and reads as none.
  if (RegGetValueW(HKEY_CURRENT_USER, kAppsEntrySubkey, name, RRF_RT_REG_DWORD, nullptr, &value,
                   &bytes) != ERROR_SUCCESS)
    return std::nullopt;
  return value;
}

bool AppsEntryExists() {
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, kAppsEntrySubkey, 0, KEY_READ, &key) != ERROR_SUCCESS)
    return false;
  RegCloseKey(key);
  return true;
}

void DeleteAppsEntry() {
  RegDeleteKeyW(HKEY_CURRENT_USER, kAppsEntrySubkey);
}
