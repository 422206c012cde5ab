/*
 * Swaps a registry value for a test's text in the constructor, after saving the old type and raw
 * bytes, and the destructor uses that saved state to undo the change; the desktop override is two
 * such swaps.
 */
#include "tests/e2e/ScopedRegistryValue.h"

namespace {

constexpr wchar_t kExplorerKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\";

}  // namespace

ScopedRegistryValue::ScopedRegistryValue(HKEY root, const std::wstring& subKey,
                                         const std::wstring& name, DWORD type,
                                         const std::wstring& text)
    : root(root), subKey(subKey), name(name) {
  HKEY key = nullptr;
  if (RegCreateKeyExW(root, subKey.c_str(), 0, nullptr, 0, KEY_QUERY_VALUE | KEY_SET_VALUE, nullptr,
                      &key, nullptr) != ERROR_SUCCESS)
    return;
  DWORD size = 0;
  // With no buffer this call yields only type and byte count, which size the vector for the real
  // read.
  if (RegQueryValueExW(key, name.c_str(), nullptr, &earlierType, nullptr, &size) == ERROR_SUCCESS) {
    earlier.resize(size);
    existed = RegQueryValueExW(key, name.c_str(), nullptr, &earlierType, earlier.data(), &size) ==
              ERROR_SUCCESS;
  }
  // The size is in bytes and counts the terminating null: "ab" gives (2 + 1) * 2 = 6.
  set = RegSetValueExW(key, name.c_str(), 0, type, reinterpret_cast<const BYTE*>(text.c_str()),
                       static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t))) == ERROR_SUCCESS;
  RegCloseKey(key);
}

ScopedRegistryValue::~ScopedRegistryValue() {
  // Nothing was written, so there is nothing to undo.
  if (!set)
    return;
  HKEY key = nullptr;
  if (RegOpenKeyExW(root, subKey.c_str(), 0, KEY_SET_VALUE, &key) != ERROR_SUCCESS)
    return;
  if (existed) {
    // The saved bytes go back under their own type, whatever type the test wrote.
    RegSetValueExW(key, name.c_str(), 0, earlierType, earlier.data(),
                   static_cast<DWORD>(earlier.size()));
  } else {
    RegDeleteValueW(key, name.c_str());
  }
  RegCloseKey(key);
}

ScopedDesktopFolder::ScopedDesktopFolder(const std::wstring& folder)
    : shellFolder(HKEY_CURRENT_USER, std::wstring(kExplorerKey) + L"Shell Folders", L"Desktop",
                  REG_SZ, folder),
      userShellFolder(HKEY_CURRENT_USER, std::wstring(kExplorerKey) + L"User Shell Folders",
                      L"Desktop", REG_EXPAND_SZ, folder) {}
