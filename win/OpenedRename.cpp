/*
 * Renames through an open handle: the target is rewritten to its NT form, then placed behind a
 * FILE_RENAME_INFO header in one byte buffer sized for both.
 */
#include "win/OpenedRename.h"

#include <algorithm>
#include <cstddef>
#include <string_view>
#include <vector>

namespace {

constexpr std::wstring_view kLongUncPrefix = L"\\\\?\\UNC\\";
constexpr std::wstring_view kLongPrefix = L"\\\\?\\";
constexpr std::wstring_view kUncPrefix = L"\\\\";

std::wstring NtFormOf(const std::wstring& path) {
  const std::wstring_view text = path;
  // The longest prefix is tested first because the shorter ones match it too: "\\?\C:\a" also
  // starts with "\\" and would turn into a UNC name.
  if (text.starts_with(kLongUncPrefix))
    return L"\\??\\UNC\\" + path.substr(kLongUncPrefix.size());
  if (text.starts_with(kLongPrefix))
    return L"\\??\\" + path.substr(kLongPrefix.size());
  if (text.starts_with(kUncPrefix))
    return L"\\??\\UNC\\" + path.substr(kUncPrefix.size());
  return L"\\??\\" + path;
}

}  // namespace

bool RenameOpenedObject(HANDLE object, const std::wstring& target) {
  const std::wstring name = NtFormOf(target);
  const std::size_t nameBytes = name.size() * sizeof(wchar_t);
  // FILE_RENAME_INFO ends in the name's first unit; the rest follows it.
  std::vector<std::byte> buffer(offsetof(FILE_RENAME_INFO, FileName) + nameBytes + sizeof(wchar_t));
  auto* info = reinterpret_cast<FILE_RENAME_INFO*>(buffer.data());
  info->ReplaceIfExists = FALSE;
  info->RootDirectory = nullptr;
  info->FileNameLength = static_cast<DWORD>(nameBytes);
  std::copy(name.begin(), name.end(), info->FileName);
  return SetFileInformationByHandle(object, FileRenameInfo, info,
                                    static_cast<DWORD>(buffer.size())) != FALSE;
}
