#include "tests/support/AppsEntryValues.h"

namespace {

HKEY RootKey(EntryRoot root) {
  return root == EntryRoot::kMachine ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER;
}

DWORD View(EntryRoot root) {
  return root == EntryRoot::kMachine ? KEY_WOW64_32KEY : 0;
}

// The value through a key opened in the root's view; false when the key or
// the value is missing or of another type.
bool ReadValue(EntryRoot root, const wchar_t* name, DWORD type, void* data, DWORD bytes) {
  HKEY key = nullptr;
  if (RegOpenKeyExW(RootKey(root), kAppsEntrySubkey, 0, KEY_QUERY_VALUE | View(root), &key) !=
      ERROR_SUCCESS)
    return false;
  const LSTATUS status = RegGetValueW(key, nullptr, name, type, nullptr, data, &bytes);
  RegCloseKey(key);
  return status == ERROR_SUCCESS;
}

}  // namespace

std::optional<std::wstring> AppsEntryText(const wchar_t* name, EntryRoot root) {
  wchar_t value[2048] = {};
  if (!ReadValue(root, name, RRF_RT_REG_SZ, value, sizeof(value)))
    return std::nullopt;
  return std::wstring(value);
}

std::optional<DWORD> AppsEntryNumber(const wchar_t* name, EntryRoot root) {
  DWORD value = 0xCCCCCCCC;
  if (!ReadValue(root, name, RRF_RT_REG_DWORD, &value, sizeof(value)))
    return std::nullopt;
  return value;
}

bool AppsEntryExists(EntryRoot root) {
  HKEY key = nullptr;
  if (RegOpenKeyExW(RootKey(root), kAppsEntrySubkey, 0, KEY_READ | View(root), &key) !=
      ERROR_SUCCESS)
    return false;
  RegCloseKey(key);
  return true;
}

void DeleteAppsEntry(EntryRoot root) {
  RegDeleteKeyExW(RootKey(root), kAppsEntrySubkey, View(root), 0);
}
