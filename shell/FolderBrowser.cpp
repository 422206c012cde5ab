/*
 * Runs the shell's folder dialog and turns the item list it returns into a path block. A
 * FolderBrowserRecord owns the texts the dialog reads, so it has to outlive the SHBrowseForFolderW
 * call. The starting folder travels through lParam to BrowseCallback, which selects it once the
 * dialog is initialised. The GBK entry point only converts on the way in and out.
 */
#include "shell/FolderBrowser.h"

#include <type_traits>

#include "text/TextConversion.h"
#include "win/ComScopes.h"

namespace {

// "请选择一个文件夹"
const char kDefaultTitle[] = "\xC7\xEB\xD1\xA1\xD4\xF1\xD2\xBB\xB8\xF6\xCE\xC4\xBC\xFE\xBC\xD0";

using ItemIdList = std::remove_pointer_t<PIDLIST_ABSOLUTE>;

}  // namespace

FolderBrowserRecord::FolderBrowserRecord(const ByteBlock& title, bool includeFiles,
                                         const ByteBlock& initialFolder, bool showEditBox,
                                         bool newDialogStyle, HWND owner)
    : title_(WideString(title)), initialFolder_(WideString(initialFolder)) {
  if (title_.empty()) {
    title_ = GbkToWideString(kDefaultTitle);
  }
  if (initialFolder_.empty()) {
    initialFolder_.assign(MAX_PATH, L'\0');
  }
  UINT flags = 0;
  if (includeFiles) {
    flags |= BIF_BROWSEINCLUDEFILES;
  }
  if (showEditBox) {
    flags |= BIF_EDITBOX;
  }
  if (newDialogStyle) {
    flags |= BIF_NEWDIALOGSTYLE;
  }
  // The pointers below aim into this object, so title_ and initialFolder_ must not change
  // afterwards: a reallocation would leave info_ dangling.
  info_.hwndOwner = owner;
  info_.pidlRoot = nullptr;
  info_.pszDisplayName = displayName_.data();
  info_.lpszTitle = title_.c_str();
  info_.ulFlags = flags;
  info_.lpfn = BrowseCallback;
  info_.lParam = reinterpret_cast<LPARAM>(initialFolder_.c_str());
  info_.iImage = 0;
}

ByteBlock BrowseForFolder(const ByteBlock& title, bool includeFiles, const ByteBlock& initialFolder,
                          bool showEditBox, bool newDialogStyle, HWND owner) {
  FolderBrowserRecord record(title, includeFiles, initialFolder, showEditBox, newDialogStyle,
                             owner);
  // The shell allocates this list with the COM task allocator; the holder frees it on each return
  // below.
  const CoTaskMemory<ItemIdList> chosen(SHBrowseForFolderW(&record.Info()));
  if (!chosen) {
    return {};
  }
  std::array<wchar_t, MAX_PATH> path{};
  if (!SHGetPathFromIDListW(chosen.Get(), path.data())) {
    return {};
  }
  // The scan stops at the array's end even without a zero unit; "C:\" gives length 3.
  std::size_t length = 0;
  while (length < path.size() && path[length] != L'\0') {
    ++length;
  }
  if (length == 0) {
    return {};
  }
  return WideBlockOfUnits(path.data(), length);
}

AnsiText BrowseForFolderText(const AnsiText& title, bool includeFiles,
                             const AnsiText& initialFolder, bool showEditBox, bool newDialogStyle,
                             HWND owner) {
  return WideToText(BrowseForFolder(TextToWide(title), includeFiles, TextToWide(initialFolder),
                                    showEditBox, newDialogStyle, owner));
}

int CALLBACK BrowseCallback(HWND dialog, UINT message, LPARAM, LPARAM data) {
  if (message == BFFM_INITIALIZED) {
    SendMessageW(dialog, BFFM_SETSELECTIONW, TRUE, data);
  }
  // The answer matters only for BFFM_VALIDATEFAILED, where nonzero keeps the dialog open, and that
  // message needs BIF_VALIDATE, which is not set here.
  return 1;
}
