// The process's library search: once RestrictLibrarySearch has run, a
// library beside the executable or in the current directory is no longer
// found by name, and LoadSystemLibrary takes a library from the system
// folder only. The restriction holds for the rest of the process, so this
// program is a test executable of its own and its cases run in order.
#include <windows.h>

#include <string>

#include <gtest/gtest.h>

#include "win/LibrarySearch.h"

namespace {

std::wstring FolderOfThisProgram() {
  wchar_t path[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring folder(path);
  return folder.substr(0, folder.find_last_of(L'\\'));
}

std::wstring SystemFolder() {
  wchar_t path[MAX_PATH] = {};
  GetSystemDirectoryW(path, MAX_PATH);
  return path;
}

bool Exists(const std::wstring& path) {
  return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// A copy of the planted library (tests/support/PlantedLibrary.c) under a
// name no system library has, in folder; gone again with the object, with
// the marker it leaves when loaded.
class Planted {
 public:
  Planted(const std::wstring& folder, const std::wstring& name)
      : path(folder + L"\\" + name), marker(path + L".loaded") {
    std::wstring source = L"" NORVANE_PLANTED_LIBRARY;
    DeleteFileW(marker.c_str());
    copied = CopyFileW(source.c_str(), path.c_str(), FALSE) != FALSE;
  }
  ~Planted() {
    DeleteFileW(path.c_str());
    DeleteFileW(marker.c_str());
  }
  Planted(const Planted&) = delete;
  Planted& operator=(const Planted&) = delete;

  const std::wstring path;
  const std::wstring marker;  // there once the library was mapped
  bool copied = false;
};

// The planted library refuses to stay (its entry answers FALSE), so a load
// by name fails either way; its marker tells whether the search found it.
bool FoundByName(const Planted& planted, const wchar_t* name) {
  LoadLibraryW(name);
  return Exists(planted.marker);
}

TEST(LibrarySearchTest,
     AfterTheRestrictionNeitherTheProgramFolderNorTheCurrentDirectoryIsSearched) {
  // A current directory of its own, apart from the program's folder.
  wchar_t before[MAX_PATH] = {};
  GetCurrentDirectoryW(MAX_PATH, before);
  const std::wstring current = FolderOfThisProgram() + L"\\library-search-current";
  CreateDirectoryW(current.c_str(), nullptr);
  ASSERT_TRUE(SetCurrentDirectoryW(current.c_str()));
  {
    const Planted besideBefore(FolderOfThisProgram(), L"nv-beside-before.dll");
    const Planted currentBefore(current, L"nv-current-before.dll");
    const Planted besideAfter(FolderOfThisProgram(), L"nv-beside-after.dll");
    const Planted currentAfter(current, L"nv-current-after.dll");
    ASSERT_TRUE(besideBefore.copied && currentBefore.copied && besideAfter.copied &&
                currentAfter.copied);
    ASSERT_TRUE(FoundByName(besideBefore, L"nv-beside-before.dll"));
    ASSERT_TRUE(FoundByName(currentBefore, L"nv-current-before.dll"));

    EXPECT_EQ(RestrictLibrarySearch(), LibrarySearch::kSystemFolderOnly);
    EXPECT_FALSE(FoundByName(besideAfter, L"nv-beside-after.dll"));
    EXPECT_FALSE(FoundByName(currentAfter, L"nv-current-after.dll"));
  }
  SetCurrentDirectoryW(before);
  RemoveDirectoryW(current.c_str());
}

TEST(LibrarySearchTest, ASystemLibraryComesFromTheSystemFolderOnly) {
  const LoadedLibrary controls = LoadSystemLibrary(L"comctl32.dll");
  ASSERT_TRUE(controls);
  wchar_t path[MAX_PATH] = {};
  GetModuleFileNameW(controls.Get(), path, MAX_PATH);
  const std::wstring folder = SystemFolder() + L"\\";
  EXPECT_EQ(CompareStringOrdinal(path, static_cast<int>(folder.size()), folder.c_str(), -1, TRUE),
            CSTR_EQUAL)
      << "loaded from " << testing::PrintToString(std::wstring(path));
  EXPECT_NE(controls.Find<FARPROC>("InitCommonControlsEx"), nullptr);
  EXPECT_EQ(controls.Find<FARPROC>("NoSuchRoutine"), nullptr);

  const Planted beside(FolderOfThisProgram(), L"nv-not-system.dll");
  ASSERT_TRUE(beside.copied);
  EXPECT_FALSE(LoadSystemLibrary(L"nv-not-system.dll"));
  EXPECT_FALSE(Exists(beside.marker));
}

}  // namespace
