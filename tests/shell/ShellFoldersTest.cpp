// GetSpecialFolder and GetSpecialFolderText against the shell's own answers
// on this prefix.
#include <windows.h>
#include <shlobj.h>

#include <algorithm>
#include <string>

#include <gtest/gtest.h>

#include "shell/ShellFolders.h"
#include "text/TextConversion.h"

namespace {

// A UTF-16 block of the text's units and one zero unit.
ByteBlock Block(const std::wstring& text) {
  return WideBlockOfUnits(text.data(), text.size());
}

std::wstring ShellPath(int csidl) {
  wchar_t path[MAX_PATH] = {};
  if (!SHGetSpecialFolderPathW(nullptr, path, csidl, FALSE)) {
    return {};
  }
  return path;
}

std::wstring WithBackslash(std::wstring path) {
  if (path.empty() || path.back() != L'\\') {
    path += L'\\';
  }
  return path;
}

// Points the current user's Favorites folder (CSIDL_FAVORITES) at another
// path for the life of the object. No other test of the bench reads it.
class RedirectedFavorites {
 public:
  explicit RedirectedFavorites(const std::wstring& path) {
    RegCreateKeyExW(HKEY_CURRENT_USER, kKey, 0, nullptr, 0, KEY_READ | KEY_WRITE, nullptr, &key_,
                    nullptr);
    DWORD type = 0;
    DWORD size = sizeof(previous_);
    hadPrevious_ = RegQueryValueExW(key_, L"Favorites", nullptr, &type,
                                    reinterpret_cast<BYTE*>(previous_), &size) == ERROR_SUCCESS;
    previousType_ = type;
    previousSize_ = size;
    RegSetValueExW(key_, L"Favorites", 0, REG_SZ, reinterpret_cast<const BYTE*>(path.c_str()),
                   static_cast<DWORD>((path.size() + 1) * sizeof(wchar_t)));
  }
  ~RedirectedFavorites() {
    if (hadPrevious_) {
      RegSetValueExW(key_, L"Favorites", 0, previousType_, reinterpret_cast<const BYTE*>(previous_),
                     previousSize_);
    } else {
      RegDeleteValueW(key_, L"Favorites");
    }
    RegCloseKey(key_);
  }
  RedirectedFavorites(const RedirectedFavorites&) = delete;
  RedirectedFavorites& operator=(const RedirectedFavorites&) = delete;

 private:
  static constexpr const wchar_t* kKey =
      L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders";
  HKEY key_ = nullptr;
  bool hadPrevious_ = false;
  DWORD previousType_ = 0;
  DWORD previousSize_ = 0;
  wchar_t previous_[1024] = {};
};

// Makes every folder of an absolute wide path, parents first.
bool MakeFolders(const std::wstring& path) {
  for (std::size_t at = path.find(L'\\', 3); at != std::wstring::npos;
       at = path.find(L'\\', at + 1)) {
    CreateDirectoryW(path.substr(0, at).c_str(), nullptr);
  }
  return CreateDirectoryW(path.c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS;
}

// Removes the folders MakeFolders made below `top`, deepest first.
void RemoveFolders(const std::wstring& path, const std::wstring& top) {
  std::wstring current = path;
  while (current.size() > top.size()) {
    RemoveDirectoryW(current.c_str());
    current = current.substr(0, current.rfind(L'\\'));
  }
  RemoveDirectoryW(top.c_str());
}

class SpecialFolder : public testing::Test {
 protected:
  void SetUp() override { ASSERT_FALSE(ShellPath(CSIDL_DESKTOPDIRECTORY).empty()); }
};

TEST_F(SpecialFolder, NoArgumentsIsTheDesktopWithOneBackslash) {
  const ByteBlock desktop = GetSpecialFolder();
  EXPECT_EQ(desktop, Block(WithBackslash(ShellPath(CSIDL_DESKTOPDIRECTORY))));
  ASSERT_GE(desktop.size(), 6u);
  // ...\ and the zero unit, and no second backslash before it.
  EXPECT_EQ(desktop[desktop.size() - 4], '\\');
  EXPECT_NE(desktop[desktop.size() - 6], '\\');
  EXPECT_EQ(desktop[desktop.size() - 2], 0);
  EXPECT_EQ(desktop[desktop.size() - 1], 0);
}

TEST_F(SpecialFolder, TypesOutsideTheTableAreTheDesktop) {
  const ByteBlock desktop = GetSpecialFolder(kDesktopFolder);
  for (std::int32_t type : {0, -1, 14, 0x7FFFFFFF}) {
    EXPECT_EQ(GetSpecialFolder(type), desktop) << type;
  }
}

TEST_F(SpecialFolder, TypeTable) {
  const struct {
    std::int32_t type;
    int csidl;
  } table[] = {{1, CSIDL_PERSONAL}, {2, CSIDL_FAVORITES},       {3, CSIDL_DESKTOPDIRECTORY},
               {4, CSIDL_FONTS},    {5, CSIDL_STARTMENU},       {6, CSIDL_PROGRAMS},
               {7, CSIDL_STARTUP},  {8, CSIDL_APPDATA},         {9, CSIDL_WINDOWS},
               {10, CSIDL_SYSTEM},  {12, CSIDL_INTERNET_CACHE}, {13, CSIDL_COMMON_APPDATA}};
  for (const auto& entry : table) {
    const std::wstring shellPath = ShellPath(entry.csidl);
    if (shellPath.empty()) {
      // The folder does not exist on this prefix: nothing is created.
      EXPECT_EQ(GetSpecialFolder(entry.type), ByteBlock()) << entry.type;
      continue;
    }
    EXPECT_EQ(GetSpecialFolder(entry.type), Block(WithBackslash(shellPath))) << entry.type;
  }
}

TEST_F(SpecialFolder, CsidlTakesPrecedenceOverTheType) {
  const ByteBlock fonts = Block(WithBackslash(ShellPath(CSIDL_FONTS)));
  EXPECT_EQ(GetSpecialFolder(kWindowsFolder, CSIDL_FONTS), fonts);
  EXPECT_EQ(GetSpecialFolder(kTemporaryDirectory, CSIDL_FONTS), fonts);
  // CSIDL 0 is what a left-out argument gives: "none", so the type decides
  // (the Windows directory), not the virtual desktop CSIDL_DESKTOP.
  EXPECT_EQ(GetSpecialFolder(kWindowsFolder, 0), Block(WithBackslash(ShellPath(CSIDL_WINDOWS))));
  EXPECT_EQ(GetSpecialFolderText(kWindowsFolder, 0), GetSpecialFolderText(kWindowsFolder));
}

TEST_F(SpecialFolder, TemporaryDirectoryExactlyAsTheSystemWritesIt) {
  wchar_t path[MAX_PATH] = {};
  const DWORD length = GetTempPathW(MAX_PATH, path);
  ASSERT_GT(length, 0u);
  EXPECT_EQ(GetSpecialFolder(kTemporaryDirectory), Block(std::wstring(path, length)));
}

// GetTempPathW of a path that does not fit its 260-unit buffer writes
// nothing and answers the size it needs (Windows) or 0 (Wine): both are a
// failure, never a read past the buffer.
TEST_F(SpecialFolder, TemporaryPathLongerThanTheBufferIsAFailure) {
  wchar_t previousTmp[MAX_PATH] = {};
  wchar_t previousTemp[MAX_PATH] = {};
  GetEnvironmentVariableW(L"TMP", previousTmp, MAX_PATH);
  GetEnvironmentVariableW(L"TEMP", previousTemp, MAX_PATH);
  const struct {
    std::size_t units;  // of the variable, without the backslash the system adds
    bool fits;
  } cases[] = {{258, true}, {259, false}, {300, false}};
  for (const auto& c : cases) {
    const std::wstring longPath = L"C:\\" + std::wstring(c.units - 3, L'x');
    SetEnvironmentVariableW(L"TMP", longPath.c_str());
    SetEnvironmentVariableW(L"TEMP", longPath.c_str());
    EXPECT_EQ(GetSpecialFolder(kTemporaryDirectory), c.fits ? Block(longPath + L"\\") : ByteBlock())
        << c.units;
  }
  SetEnvironmentVariableW(L"TMP", previousTmp[0] != L'\0' ? previousTmp : nullptr);
  SetEnvironmentVariableW(L"TEMP", previousTemp[0] != L'\0' ? previousTemp : nullptr);
}

TEST_F(SpecialFolder, UnknownCsidlIsEmpty) {
  EXPECT_EQ(GetSpecialFolder(0, 0xFF), ByteBlock());
  EXPECT_EQ(GetSpecialFolderText(0, 0xFF), AnsiText());
}

TEST_F(SpecialFolder, DriveRootGetsNoSecondBackslash) {
  const RedirectedFavorites favorites(L"C:\\");
  ASSERT_EQ(ShellPath(CSIDL_FAVORITES), L"C:\\");
  EXPECT_EQ(GetSpecialFolder(kFavoritesFolder), Block(L"C:\\"));
  EXPECT_EQ(GetSpecialFolderText(kFavoritesFolder), "C:\\");
}

// A 259-unit path fills the platform's 260-unit answer; the added backslash
// and the terminator still land inside the buffer.
TEST_F(SpecialFolder, PathOfTheLongestLengthGetsItsBackslash) {
  const std::wstring top = L"C:\\norvane-long-path";
  std::wstring path = top;
  while (path.size() < 259) {
    path += L"\\" + std::wstring(std::min<std::size_t>(100, 259 - path.size() - 1), L'd');
  }
  ASSERT_EQ(path.size(), 259u);
  ASSERT_TRUE(MakeFolders(path));
  {
    const RedirectedFavorites favorites(path);
    ASSERT_EQ(ShellPath(CSIDL_FAVORITES), path);
    const ByteBlock result = GetSpecialFolder(kFavoritesFolder);
    EXPECT_EQ(result, Block(path + L"\\"));
    EXPECT_EQ(result.size(), 261u * 2);
  }
  RemoveFolders(path, top);
}

TEST_F(SpecialFolder, TextIsInCodePage936) {
  // C:\诺文
  const std::wstring folder = L"C:\\\x8BFA\x6587";
  ASSERT_TRUE(MakeFolders(folder));
  {
    const RedirectedFavorites favorites(folder);
    EXPECT_EQ(GetSpecialFolderText(kFavoritesFolder), "C:\\\xC5\xB5\xCE\xC4\\");
  }
  RemoveDirectoryW(folder.c_str());
}

}  // namespace
