#include "win/WidePath.h"

#include <windows.h>

#include <string_view>

namespace {

constexpr std::wstring_view kLongPrefix = L"\\\\?\\";
constexpr std::wstring_view kLongUncPrefix = L"\\\\?\\UNC\\";
constexpr std::wstring_view kDevicePrefix = L"\\\\.\\";
constexpr std::wstring_view kUncPrefix = L"\\\\";

bool IsDrivePath(const std::wstring& path) {
  return path.size() >= 3 && path[1] == L':' && path[2] == L'\\';
}

}  // namespace

std::wstring ExtendedPathForm(const std::wstring& path) {
  const std::wstring_view text = path;
  if (text.starts_with(kLongPrefix) || text.starts_with(kDevicePrefix))
    return path;
  if (IsDrivePath(path))
    return std::wstring(kLongPrefix) + path;
  if (text.starts_with(kUncPrefix))
    return std::wstring(kLongUncPrefix) + path.substr(kUncPrefix.size());
  return path;
}

std::wstring LongPathForm(const std::wstring& path) {
  return path.size() < MAX_PATH ? path : ExtendedPathForm(path);
}

std::wstring PlainPathForm(const std::wstring& path) {
  const std::wstring_view text = path;
  if (text.starts_with(kLongUncPrefix))
    return std::wstring(kUncPrefix) + path.substr(kLongUncPrefix.size());
  if (text.starts_with(kLongPrefix))
    return path.substr(kLongPrefix.size());
  return path;
}

std::wstring WithFinalBackslash(std::wstring path) {
  if (path.empty() || path.back() != L'\\')
    path += L'\\';
  return path;
}

std::wstring WithoutFinalBackslash(std::wstring path) {
  if (!path.empty() && path.back() == L'\\')
    path.pop_back();
  return path;
}

std::wstring FolderPartOf(const std::wstring& path) {
  const std::size_t separator = path.rfind(L'\\');
  return separator == std::wstring::npos ? std::wstring() : path.substr(0, separator);
}
