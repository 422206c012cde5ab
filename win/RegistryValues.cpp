/*
 * Converts between registry keys and lists of name, type and raw bytes. Reading sizes its buffers
 * from the key's longest entries and then enumerates until the system reports the end; any other
 * error discards the partial list. Writing goes through deletion, so that nothing of the old key
 * remains. The text and number helpers build and decode the bytes, and the lookups in a list share
 * one name comparison.
 */
#include "win/RegistryValues.h"

#include <algorithm>

#include "win/RegistryKey.h"

RegistryValue TextValue(const std::wstring& name, const std::wstring& text) {
  const auto* first = reinterpret_cast<const std::uint8_t*>(text.c_str());
  // The extra unit stores the terminating null: "ab" takes 6 bytes.
  return {name, REG_SZ,
          std::vector<std::uint8_t>(first, first + (text.size() + 1) * sizeof(wchar_t))};
}

RegistryValue NumberValue(const std::wstring& name, std::uint32_t number) {
  const auto* first = reinterpret_cast<const std::uint8_t*>(&number);
  return {name, REG_DWORD, std::vector<std::uint8_t>(first, first + sizeof(number))};
}

namespace {

// Value names compare as the registry compares them: letter case aside.
bool SameValueName(const std::wstring& a, const std::wstring& b) {
  // Lengths are passed explicitly, so the comparison does not stop at a null within a name.
  return CompareStringOrdinal(a.c_str(), static_cast<int>(a.size()), b.c_str(),
                              static_cast<int>(b.size()), TRUE) == CSTR_EQUAL;
}

}  // namespace

// The result points into the list, so it is valid only until the list changes, for instance by a
// PutValue that appends.
const RegistryValue* FindValue(const std::vector<RegistryValue>& values, const std::wstring& name) {
  const auto found = std::find_if(values.begin(), values.end(), [&](const RegistryValue& value) {
    return SameValueName(value.name, name);
  });
  return found == values.end() ? nullptr : &*found;
}

std::optional<std::wstring> TextOf(const RegistryValue& value) {
  if (value.type != REG_SZ)
    return std::nullopt;
  // The division drops an odd last byte: 5 bytes give 2 characters, and only 4 bytes are copied.
  std::wstring text(value.data.size() / sizeof(wchar_t), L'\0');
  std::copy_n(value.data.begin(), text.size() * sizeof(wchar_t),
              reinterpret_cast<std::uint8_t*>(text.data()));
  // Without a null, find gives npos, the largest value, and the minimum keeps the full length.
  text.resize(std::min(text.size(), text.find(L'\0')));
  return text;
}

std::optional<std::uint32_t> NumberOf(const RegistryValue& value) {
  std::uint32_t number = 0;
  // The size must match exactly, because the copy below writes every stored byte into the number.
  if (value.type != REG_DWORD || value.data.size() != sizeof(number))
    return std::nullopt;
  std::copy(value.data.begin(), value.data.end(), reinterpret_cast<std::uint8_t*>(&number));
  return number;
}

void PutValue(std::vector<RegistryValue>& values, const RegistryValue& value) {
  const auto same = std::find_if(values.begin(), values.end(), [&](const RegistryValue& other) {
    return SameValueName(other.name, value.name);
  });
  if (same == values.end())
    values.push_back(value);
  else
    *same = value;
}

std::optional<std::vector<RegistryValue>> ReadKeyValues(HKEY root, const std::wstring& path,
                                                        REGSAM view) {
  RegistryKey key;
  if (RegOpenKeyExW(root, path.c_str(), 0, KEY_QUERY_VALUE | view, key.Put()) != ERROR_SUCCESS)
    return std::nullopt;
  // The longest name is counted in characters without its null, the longest data in bytes.
  DWORD longestName = 0;
  DWORD longestData = 0;
  if (RegQueryInfoKeyW(key.Get(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                       &longestName, &longestData, nullptr, nullptr) != ERROR_SUCCESS)
    return std::nullopt;
  std::vector<RegistryValue> values;
  for (DWORD index = 0;; ++index) {
    std::wstring name(longestName + 1, L'\0');
    std::vector<std::uint8_t> data(longestData);
    // Both lengths go in as capacities and come back as actual sizes, so they are set again for
    // each value.
    DWORD nameLength = longestName + 1;
    DWORD dataLength = longestData;
    DWORD type = 0;
    const LSTATUS status = RegEnumValueW(key.Get(), index, name.data(), &nameLength, nullptr, &type,
                                         data.data(), &dataLength);
    if (status == ERROR_NO_MORE_ITEMS)
      break;
    // This includes a value that has outgrown the buffers since the sizes were asked: the caller
    // gets no list rather than an incomplete one.
    if (status != ERROR_SUCCESS)
      return std::nullopt;
    name.resize(nameLength);
    data.resize(dataLength);
    values.push_back({std::move(name), type, std::move(data)});
  }
  return values;
}

bool ReplaceKey(HKEY root, const std::wstring& path, REGSAM view,
                const std::vector<RegistryValue>& values) {
  // Deleting first removes values that the new list does not name. A key that was absent passes
  // this step too.
  if (!DeleteKey(root, path, view))
    return false;
  RegistryKey key;
  if (RegCreateKeyExW(root, path.c_str(), 0, nullptr, 0, KEY_SET_VALUE | view, nullptr, key.Put(),
                      nullptr) != ERROR_SUCCESS)
    return false;
  // Writing stops at the first value that is refused; the ones before it stay in the new key.
  return std::all_of(values.begin(), values.end(), [&](const RegistryValue& value) {
    return RegSetValueExW(key.Get(), value.name.c_str(), 0, value.type, value.data.data(),
                          static_cast<DWORD>(value.data.size())) == ERROR_SUCCESS;
  });
}

bool DeleteKey(HKEY root, const std::wstring& path, REGSAM view) {
  const LSTATUS status = RegDeleteKeyExW(root, path.c_str(), view, 0);
  return status == ERROR_SUCCESS || status == ERROR_FILE_NOT_FOUND;
}

std::optional<std::vector<std::wstring>> SubkeyNames(HKEY root, const std::wstring& path,
                                                     REGSAM view) {
  RegistryKey key;
  // Listing subkeys needs the enumerate right, and asking for the longest name below needs the
  // query right.
  const LSTATUS opened = RegOpenKeyExW(root, path.c_str(), 0,
                                       KEY_ENUMERATE_SUB_KEYS | KEY_QUERY_VALUE | view, key.Put());
  // An absent key gives an empty list, which callers can tell from the empty optional of a
  // failure.
  if (opened == ERROR_FILE_NOT_FOUND)
    return std::vector<std::wstring>{};
  if (opened != ERROR_SUCCESS)
    return std::nullopt;
  DWORD longestName = 0;
  if (RegQueryInfoKeyW(key.Get(), nullptr, nullptr, nullptr, nullptr, &longestName, nullptr,
                       nullptr, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
    return std::nullopt;
  std::vector<std::wstring> names;
  for (DWORD index = 0;; ++index) {
    // One unit more than the longest name leaves room for the null, which the returned length does
    // not count.
    std::wstring name(longestName + 1, L'\0');
    DWORD nameLength = longestName + 1;
    const LSTATUS status = RegEnumKeyExW(key.Get(), index, name.data(), &nameLength, nullptr,
                                         nullptr, nullptr, nullptr);
    if (status == ERROR_NO_MORE_ITEMS)
      break;
    if (status != ERROR_SUCCESS)
      return std::nullopt;
    name.resize(nameLength);
    names.push_back(std::move(name));
  }
  return names;
}
