#include "win/LinkFreeFolder.h"

#include <string_view>

#include "win/WidePath.h"

namespace {

bool SameText(std::wstring_view a, std::wstring_view b) {
  return CompareStringOrdinal(a.data(), static_cast<int>(a.size()), b.data(),
                              static_cast<int>(b.size()), TRUE) == CSTR_EQUAL;
}

}  // namespace

bool IsLinkAttributes(DWORD attributes) {
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
}

std::wstring FinalPathOf(HANDLE object) {
  std::wstring path(MAX_PATH, L'\0');
  DWORD length = GetFinalPathNameByHandleW(object, path.data(), static_cast<DWORD>(path.size()),
                                           FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
  if (length >= path.size()) {
    path.resize(length);
    length = GetFinalPathNameByHandleW(object, path.data(), static_cast<DWORD>(path.size()),
                                       FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    if (length >= path.size())
      return {};
  }
  path.resize(length);
  return PlainPathForm(path);
}

LinkFreeFolder::LinkFreeFolder(const std::wstring& folder) : spelled_(WithFinalBackslash(folder)) {
  const UniqueHandle object(CreateFileW(spelled_.c_str(), FILE_READ_ATTRIBUTES,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                        nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS,
                                        nullptr));
  if (!object)
    return;
  const std::wstring final = FinalPathOf(object.Get());
  if (!final.empty())
    final_ = WithFinalBackslash(final);
}

OpenedBelow LinkFreeFolder::Open(const std::wstring& relative, DWORD access) const {
  if (!Valid() || relative.empty())
    return {BelowFolder::kRefused, UniqueHandle()};
  UniqueHandle object(CreateFileW(
      (spelled_ + relative).c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
  if (!object) {
    const DWORD error = GetLastError();
    const bool missing = error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
    return {missing ? BelowFolder::kMissing : BelowFolder::kRefused, UniqueHandle()};
  }
  const std::wstring final = FinalPathOf(object.Get());
  const std::wstring_view reached = final;
  std::wstring_view wanted = relative;
  if (wanted.back() == L'\\')
    wanted.remove_suffix(1);
  const bool below = reached.size() == final_.size() + wanted.size() &&
                     SameText(reached.substr(0, final_.size()), final_) &&
                     SameText(reached.substr(final_.size()), wanted);
  if (!below)
    return {BelowFolder::kThroughLink, UniqueHandle()};
  return {BelowFolder::kOpened, std::move(object)};
}
