/*
 * Reads a shortcut back into a plain value that tests can compare with ProductShortcut's expected
 * one. Most fields come from the shell's link object, the show command straight from the file's
 * header. Comparison is field by field, so a getter that fails shows up as a field left at its
 * default while `loaded` stays true.
 */
#include "tests/support/ShortcutFile.h"

#include <shlobj.h>
#include <shobjidl.h>

#include <algorithm>

#include "win/ComScopes.h"

namespace {

// UTF-8 for messages only. With length -1 the count includes the terminator, which the final
// resize drops: one Chinese character of 3 bytes is counted as 4 and cut back to 3.
std::string Narrow(const std::wstring& text) {
  if (text.empty()) {
    return {};
  }
  const int bytes = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
  std::string result(static_cast<std::size_t>(bytes), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, result.data(), bytes, nullptr, nullptr);
  result.resize(static_cast<std::size_t>(bytes - 1));
  return result;
}

// The header's ShowCommand: 4 bytes at offset 0x3C of the 0x4C-byte header.
DWORD StoredShowCommand(const std::wstring& path) {
  HANDLE file =
      CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    // Not 0: that is the default in ProductShortcut, and a failed read would then compare equal to
    // it.
    return 0xFFFFFFFF;
  }
  BYTE header[0x4C] = {};
  DWORD read = 0;
  const BOOL ok = ReadFile(file, header, sizeof(header), &read, nullptr);
  CloseHandle(file);
  if (!ok || read != sizeof(header)) {
    return 0xFFFFFFFF;
  }
  // Little-endian: 07 00 00 00 gives 7. The top byte is widened to DWORD first, since as an int a
  // value from 0x80 up would be shifted into the sign bit.
  return header[0x3C] | (header[0x3D] << 8) | (header[0x3E] << 16) |
         (static_cast<DWORD>(header[0x3F]) << 24);
}

}  // namespace

void PrintTo(const ShortcutFile& shortcut, std::ostream* out) {
  *out << "{loaded " << shortcut.loaded << ", target \"" << Narrow(shortcut.targetPath)
       << "\", directory \"" << Narrow(shortcut.workingDirectory) << "\", icon \""
       << Narrow(shortcut.iconPath) << "\"," << shortcut.iconIndex << ", show "
       << shortcut.showCommand << ", description \"" << Narrow(shortcut.description)
       << "\", arguments \"" << Narrow(shortcut.arguments) << "\", hotkey " << shortcut.hotkey
       << "}";
}

ShortcutFile ReadShortcutFile(const std::wstring& path) {
  ShortcutFile shortcut;
  if (GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES) {
    return shortcut;
  }
  // Declared before the interface pointers and so destroyed after them: they must be released
  // while COM is still initialised.
  const ComInitialization com;
  ComPtr<IShellLinkW> link;
  if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                              link.PutVoid()))) {
    return shortcut;
  }
  ComPtr<IPersistFile> file;
  if (FAILED(link->QueryInterface(IID_IPersistFile, file.PutVoid())) ||
      FAILED(file->Load(path.c_str(), STGM_READ))) {
    return shortcut;
  }
  shortcut.loaded = true;
  wchar_t text[1024] = {};
  // SLGP_RAWPATH keeps environment variables in the path unexpanded.
  if (SUCCEEDED(link->GetPath(text, 1024, nullptr, SLGP_RAWPATH))) {
    shortcut.targetPath = text;
  }
  // Emptied before each getter, so that one which succeeds without writing cannot pass the
  // previous field's text off as its own.
  text[0] = L'\0';
  if (SUCCEEDED(link->GetWorkingDirectory(text, 1024))) {
    shortcut.workingDirectory = text;
  }
  text[0] = L'\0';
  if (SUCCEEDED(link->GetIconLocation(text, 1024, &shortcut.iconIndex))) {
    shortcut.iconPath = text;
  }
  text[0] = L'\0';
  if (SUCCEEDED(link->GetDescription(text, 1024))) {
    shortcut.description = text;
  }
  text[0] = L'\0';
  if (SUCCEEDED(link->GetArguments(text, 1024))) {
    shortcut.arguments = text;
  }
  link->GetHotkey(&shortcut.hotkey);
  shortcut.showCommand = StoredShowCommand(path);
  return shortcut;
}

std::wstring DesktopDirectory() {
  wchar_t path[MAX_PATH] = {};
  // FALSE: the folder is not created when it is missing.
  if (!SHGetSpecialFolderPathW(nullptr, path, CSIDL_DESKTOPDIRECTORY, FALSE)) {
    return {};
  }
  std::wstring directory = path;
  if (!directory.empty() && directory.back() == L'\\') {
    directory.pop_back();
  }
  return directory;
}

// Fields not set here are part of the expectation too: icon index 0, show command 0, no hotkey,
// empty description and arguments. The working directory keeps its trailing backslash, and the
// comparison is exact: for C:\T it must read C:\T\Norvane\.
ShortcutFile ProductShortcut(const std::wstring& directory) {
  ShortcutFile shortcut;
  shortcut.loaded = true;
  shortcut.targetPath = directory + L"\\Norvane\\Norvane.exe";
  shortcut.workingDirectory = directory + L"\\Norvane\\";
  shortcut.iconPath = shortcut.targetPath;
  return shortcut;
}

std::vector<std::wstring> WideNamesIn(const std::wstring& directory) {
  std::vector<std::wstring> names;
  WIN32_FIND_DATAW found;
  HANDLE search = FindFirstFileW((directory + L"\\*").c_str(), &found);
  if (search != INVALID_HANDLE_VALUE) {
    do {
      const std::wstring name = found.cFileName;
      if (name != L"." && name != L"..") {
        names.push_back(name);
      }
    } while (FindNextFileW(search, &found));
    FindClose(search);
  }
  // The search returns names in whatever order the file system has, so sorting makes lists
  // comparable. A directory that cannot be searched gives an empty list, like an empty one.
  std::sort(names.begin(), names.end());
  return names;
}
