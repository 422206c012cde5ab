#include "shell/ShellLinkShortcut.h"

#include <windows.h>
#include <commctrl.h>
#include <shlobj.h>
#include <shobjidl.h>

#include <cwchar>
#include <cwctype>
#include <string>

#include "shell/ExistingShortcut.h"
#include "shell/ShortcutTarget.h"
#include "text/TextConversion.h"
#include "win/ComScopes.h"

namespace {

std::wstring Upper(std::wstring text) {
  for (wchar_t& c : text) {
    c = static_cast<wchar_t>(std::towupper(c));
  }
  return text;
}

std::optional<BYTE> VirtualKeyOf(const std::wstring& key) {
  if (key.size() == 1 &&
      ((key[0] >= L'A' && key[0] <= L'Z') || (key[0] >= L'0' && key[0] <= L'9'))) {
    return static_cast<BYTE>(key[0]);
  }
  if (key.size() >= 2 && key.size() <= 3 && key[0] == L'F') {
    int number = 0;
    for (std::size_t i = 1; i < key.size(); ++i) {
      if (key[i] < L'0' || key[i] > L'9') {
        return std::nullopt;
      }
      number = number * 10 + (key[i] - L'0');
    }
    if (number >= 1 && number <= 24) {
      return static_cast<BYTE>(VK_F1 + number - 1);
    }
  }
  return std::nullopt;
}

// The two texts whose form is the automation object's rather than the shell
// object's, taken apart as the shell object takes them.
struct IconLocationParts {
  std::wstring path;  // before the last comma (all of it without a comma)
  int index;          // the number after it, leading spaces skipped; 0 without
};

IconLocationParts SplitIconLocation(const std::wstring& location) {
  const std::size_t comma = location.rfind(L',');
  if (comma == std::wstring::npos) {
    return {location, 0};
  }
  const wchar_t* number = location.c_str() + comma + 1;
  while (std::iswspace(*number)) {
    ++number;
  }
  return {location.substr(0, comma), static_cast<int>(std::wcstol(number, nullptr, 10))};
}

// "[modifier+]...key": modifiers ALT, CTRL, SHIFT, EXT, the key a letter, a
// digit or F1 to F24, in any case. 0 for the empty text; none for a text
// that does not read so.
std::optional<WORD> HotkeyCode(const std::wstring& hotkey) {
  if (hotkey.empty()) {
    return WORD{0};
  }
  const std::wstring text = Upper(hotkey);
  BYTE modifiers = 0;
  std::size_t start = 0;
  for (std::size_t plus = text.find(L'+'); plus != std::wstring::npos;
       plus = text.find(L'+', start)) {
    const std::wstring modifier = text.substr(start, plus - start);
    if (modifier == L"ALT") {
      modifiers |= HOTKEYF_ALT;
    } else if (modifier == L"CTRL") {
      modifiers |= HOTKEYF_CONTROL;
    } else if (modifier == L"SHIFT") {
      modifiers |= HOTKEYF_SHIFT;
    } else if (modifier == L"EXT") {
      modifiers |= HOTKEYF_EXT;
    } else {
      return std::nullopt;
    }
    start = plus + 1;
  }
  const std::optional<BYTE> key = VirtualKeyOf(text.substr(start));
  if (!key) {
    return std::nullopt;
  }
  return static_cast<WORD>((modifiers << 8) | *key);
}

}  // namespace

std::optional<bool> WriteShortcutThroughShellLink(const ShortcutPlan& plan) {
  ComPtr<IShellLinkW> link;
  if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                              link.PutVoid()))) {
    return std::nullopt;
  }
  if (FAILED(link->SetPath(ShellTargetPath(plan.targetPath).c_str()))) {
    return true;
  }
  link->SetWorkingDirectory(GbkToWideString(plan.workingDirectory).c_str());
  const IconLocationParts icon = SplitIconLocation(GbkToWideString(plan.iconLocation));
  link->SetIconLocation(icon.path.c_str(), icon.index);
  link->SetShowCmd(plan.windowStyle);
  link->SetDescription(GbkToWideString(plan.description).c_str());
  link->SetArguments(GbkToWideString(plan.arguments).c_str());
  if (const std::optional<WORD> hotkey = HotkeyCode(GbkToWideString(plan.hotkey))) {
    link->SetHotkey(*hotkey);
  }
  ComPtr<IPersistFile> file;
  if (SUCCEEDED(link->QueryInterface(IID_IPersistFile, file.PutVoid()))) {
    // This object reads nothing of the file it replaces: the old one goes
    // only right before the save.
    RemoveExistingShortcut(plan.filePath);
    file->Save(GbkToWideString(plan.filePath).c_str(), TRUE);
  }
  return true;
}
