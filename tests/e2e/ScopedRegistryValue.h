#pragma once
// A registry value set for the length of a test and put back afterwards:
// how a case moves the Wine user's desktop folder, or takes a COM class
// away, for every process of the prefix while it runs. Such cases hold the
// CTest resource lock of what they change (wine_desktop).

#include <windows.h>

#include <string>
#include <vector>

class ScopedRegistryValue {
 public:
  // Sets root\subKey's value `name` (empty: the default value) to the text,
  // as REG_SZ or REG_EXPAND_SZ, creating the key if it is missing.
  ScopedRegistryValue(HKEY root, const std::wstring& subKey, const std::wstring& name, DWORD type,
                      const std::wstring& text);
  // Puts the earlier value back, or deletes the value when there was none.
  ~ScopedRegistryValue();
  ScopedRegistryValue(const ScopedRegistryValue&) = delete;
  ScopedRegistryValue& operator=(const ScopedRegistryValue&) = delete;

  // The new value is in place.
  bool Set() const { return set; }

 private:
  HKEY root;
  std::wstring subKey;
  std::wstring name;
  bool existed = false;
  DWORD earlierType = 0;
  std::vector<BYTE> earlier;
  bool set = false;
};

// The Wine user's desktop folder moved to `folder` (the current user's
// "User Shell Folders" entry, which the shell reads on every lookup; its
// "Shell Folders" copy is put back too).
class ScopedDesktopFolder {
 public:
  explicit ScopedDesktopFolder(const std::wstring& folder);
  bool Set() const { return userShellFolder.Set(); }

 private:
  ScopedRegistryValue shellFolder;
  ScopedRegistryValue userShellFolder;
};
