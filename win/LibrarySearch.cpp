#include "win/LibrarySearch.h"

namespace {

using SetDefaultDllDirectoriesRoutine = BOOL(WINAPI*)(DWORD directoryFlags);

}  // namespace

LibrarySearch RestrictLibrarySearch() {
  // Looked up rather than imported: the import would keep the program from
  // starting at all where kernel32 lacks it. kernel32 is mapped into every
  // process before its first instruction, so this loads nothing.
  const HMODULE kernel = GetModuleHandleW(L"kernel32.dll");
  const auto setDefaultDirectories =
      kernel == nullptr ? nullptr
                        : reinterpret_cast<SetDefaultDllDirectoriesRoutine>(reinterpret_cast<void*>(
                              GetProcAddress(kernel, "SetDefaultDllDirectories")));
  if (setDefaultDirectories != nullptr && setDefaultDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32)) {
    return LibrarySearch::kSystemFolderOnly;
  }
  if (SetDllDirectoryW(L"")) {
    return LibrarySearch::kCurrentDirectoryRemoved;
  }
  return LibrarySearch::kUnchanged;
}

LoadedLibrary LoadSystemLibrary(const wchar_t* fileName) {
  HMODULE module = LoadLibraryExW(fileName, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
  if (module != nullptr || GetLastError() != ERROR_INVALID_PARAMETER) {
    return LoadedLibrary(module);
  }
  // A system without the LOAD_LIBRARY_SEARCH flags refuses them as an
  // invalid parameter: the full path, whose dependencies are then looked for
  // in the system folder first.
  wchar_t path[MAX_PATH];
  const UINT folderLength = GetSystemDirectoryW(path, MAX_PATH);
  const int nameLength = lstrlenW(fileName);
  if (folderLength == 0 || folderLength + 1 + nameLength >= MAX_PATH) {
    return LoadedLibrary();
  }
  path[folderLength] = L'\\';
  lstrcpyW(path + folderLength + 1, fileName);
  return LoadedLibrary(LoadLibraryExW(path, nullptr, LOAD_WITH_ALTERED_SEARCH_PATH));
}
