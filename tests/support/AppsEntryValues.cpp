#include "tests/support/AppsEntryValues.h"

#include <algorithm>

namespace {

// The 32-bit view below HKEY_LOCAL_MACHINE, where a 32-bit program's
// entries are; HKEY_CURRENT_USER has one.
REGSAM ViewOf(HKEY root) {
  return root == HKEY_LOCAL_MACHINE ? KEY_WOW64_32KEY : 0;
}

std::wstring EntryPath(const std::wstring& keyName) {
  return std::wstring(kUninstallSubkey) + L"\\" + keyName;
}

bool IsEntryKeyName(const std::wstring& name) {
  return name == L"Norvane" || name.rfind(L"Norvane.", 0) == 0;
}

}  // namespace

std::optional<std::wstring> AppsEntryText(const wchar_t* name) {
  return AppsEntryTextOf(L"Norvane", name);
}

std::optional<DWORD> AppsEntryNumber(const wchar_t* name) {
  return AppsEntryNumberOf(L"Norvane", name);
}

bool AppsEntryExists() {
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, kAppsEntrySubkey, 0, KEY_READ, &key) != ERROR_SUCCESS)
    return false;
  RegCloseKey(key);
  return true;
}

void DeleteAppsEntry(HKEY root) {
  for (const std::wstring& name : AppsEntryKeyNames(root))
    RegDeleteKeyExW(root, EntryPath(name).c_str(), ViewOf(root), 0);
}

std::vector<std::wstring> AppsEntryKeyNames(HKEY root) {
  std::vector<std::wstring> names;
  HKEY key = nullptr;
  if (RegOpenKeyExW(root, kUninstallSubkey, 0, KEY_READ | ViewOf(root), &key) != ERROR_SUCCESS)
    return names;
  for (DWORD index = 0;; ++index) {
    wchar_t name[256] = {};
    DWORD length = 256;
    if (RegEnumKeyExW(key, index, name, &length, nullptr, nullptr, nullptr, nullptr) !=
        ERROR_SUCCESS)
      break;
    if (IsEntryKeyName(name))
      names.push_back(name);
  }
  RegCloseKey(key);
  std::sort(names.begin(), names.end());
  return names;
}

std::vector<std::wstring> AppsEntryValueNames(const std::wstring& keyName, HKEY root) {
  std::vector<std::wstring> names;
  HKEY key = nullptr;
  if (RegOpenKeyExW(root, EntryPath(keyName).c_str(), 0, KEY_READ | ViewOf(root), &key) !=
      ERROR_SUCCESS)
    return names;
  for (DWORD index = 0;; ++index) {
    wchar_t name[256] = {};
    DWORD length = 256;
    if (RegEnumValueW(key, index, name, &length, nullptr, nullptr, nullptr, nullptr) !=
        ERROR_SUCCESS)
      break;
    names.push_back(name);
  }
  RegCloseKey(key);
  std::sort(names.begin(), names.end());
  return names;
}

std::optional<std::wstring> AppsEntryTextOf(const std::wstring& keyName, const wchar_t* name,
                                            HKEY root) {
  HKEY key = nullptr;
  if (RegOpenKeyExW(root, EntryPath(keyName).c_str(), 0, KEY_QUERY_VALUE | ViewOf(root), &key) !=
      ERROR_SUCCESS)
    return std::nullopt;
  wchar_t value[2048];
  std::fill(std::begin(value), std::end(value), L'\xCCCC');
  DWORD bytes = sizeof(value);
  const LSTATUS status = RegGetValueW(key, nullptr, name, RRF_RT_REG_SZ, nullptr, value, &bytes);
  RegCloseKey(key);
  if (status != ERROR_SUCCESS)
    return std::nullopt;
  return std::wstring(value);
}

std::optional<DWORD> AppsEntryNumberOf(const std::wstring& keyName, const wchar_t* name,
                                       HKEY root) {
  HKEY key = nullptr;
  if (RegOpenKeyExW(root, EntryPath(keyName).c_str(), 0, KEY_QUERY_VALUE | ViewOf(root), &key) !=
      ERROR_SUCCESS)
    return std::nullopt;
  DWORD value = 0xCCCCCCCC;
  DWORD bytes = sizeof(value);
  const LSTATUS status =
      RegGetValueW(key, nullptr, name, RRF_RT_REG_DWORD, nullptr, &value, &bytes);
  RegCloseKey(key);
  if (status != ERROR_SUCCESS)
    return std::nullopt;
  return value;
}
