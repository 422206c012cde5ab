#include "win/FolderListing.h"

#include "win/FindHandle.h"

bool ListFolder(const std::wstring& path, std::vector<FolderChild>& children, DWORD& error) {
  children.clear();
  WIN32_FIND_DATAW data;
  const FindHandle search(FindFirstFileExW((path + L"\\*").c_str(), FindExInfoBasic, &data,
                                           FindExSearchNameMatch, nullptr,
                                           FIND_FIRST_EX_LARGE_FETCH));
  if (!search) {
    error = GetLastError();
    return false;
  }
  do {
    const std::wstring name = data.cFileName;
    if (name != L"." && name != L"..")
      children.push_back(
          {name, data.dwFileAttributes,
           (static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow,
           (static_cast<std::uint64_t>(data.ftLastWriteTime.dwHighDateTime) << 32) |
               data.ftLastWriteTime.dwLowDateTime});
  } while (FindNextFileW(search.Get(), &data));
  error = ERROR_SUCCESS;
  return true;
}
