#pragma once
// A registry key's values as data: read whole, written whole, for the keys
// a program must put back exactly as it found them (names, types and bytes
// as stored, values of its own and of others alike). Every access adds the
// caller's view flag to its mask (KEY_WOW64_32KEY or KEY_WOW64_64KEY for a
// key of HKEY_LOCAL_MACHINE\Software, 0 where the registry has one view).

#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct RegistryValue {
  std::wstring name;               // the value's name
  std::uint32_t type;              // REG_SZ, REG_DWORD, ...
  std::vector<std::uint8_t> data;  // its bytes as stored
  bool operator==(const RegistryValue&) const = default;
};

// A REG_SZ value holding text, stored with its terminating null.
RegistryValue TextValue(const std::wstring& name, const std::wstring& text);
// A REG_DWORD value.
RegistryValue NumberValue(const std::wstring& name, std::uint32_t number);

// The named value among values; null when there is none.
const RegistryValue* FindValue(const std::vector<RegistryValue>& values, const std::wstring& name);
// The text of a REG_SZ value, up to its first null (a value stored without
// one is taken whole); none for a value of another type.
std::optional<std::wstring> TextOf(const RegistryValue& value);
// The number of a REG_DWORD value; none for another type or size.
std::optional<std::uint32_t> NumberOf(const RegistryValue& value);
// values with value in place of the one of the same name (letter case
// aside, as the registry compares value names), or added at the end.
void PutValue(std::vector<RegistryValue>& values, const RegistryValue& value);

// Every value of the key at path below root, in the order the registry
// enumerates them; none when the key cannot be opened.
std::optional<std::vector<RegistryValue>> ReadKeyValues(HKEY root, const std::wstring& path,
                                                        REGSAM view);

// The key at path holding exactly values: an existing key of that path is
// deleted first (it must have no subkeys), then the key is created and each
// value written. False at the first step that fails.
bool ReplaceKey(HKEY root, const std::wstring& path, REGSAM view,
                const std::vector<RegistryValue>& values);

// Deletes the key at path (it must have no subkeys); a key that is not
// there is no failure.
bool DeleteKey(HKEY root, const std::wstring& path, REGSAM view);

// The names of the subkeys of the key at path, none at all when there is no
// such key; none when it cannot be opened for another reason or listed to
// the end.
std::optional<std::vector<std::wstring>> SubkeyNames(HKEY root, const std::wstring& path,
                                                     REGSAM view);
