#pragma once
// The shell's folder picker: a modal folder choice on the calling thread that
// yields the chosen folder's file-system path, or nothing.

#include <windows.h>
#include <shlobj.h>

#include <array>
#include <string>

#include "text/ByteBlock.h"

// The dialog's BROWSEINFOW record together with the buffers it points into;
// they live as long as the record. Neither copied nor moved: the record
// points into the object itself.
class FolderBrowserRecord {
 public:
  // title and initialFolder: UTF-16 blocks, read up to their first zero unit.
  // An empty title is "请选择一个文件夹"; an empty initial folder is a
  // zero-filled 260-unit buffer (an empty path). The flags hold exactly the
  // switches that are set: BIF_BROWSEINCLUDEFILES, BIF_EDITBOX,
  // BIF_NEWDIALOGSTYLE; never BIF_RETURNONLYFSDIRS.
  FolderBrowserRecord(const ByteBlock& title, bool includeFiles, const ByteBlock& initialFolder,
                      bool showEditBox, bool newDialogStyle, HWND owner);
  FolderBrowserRecord(const FolderBrowserRecord&) = delete;
  FolderBrowserRecord& operator=(const FolderBrowserRecord&) = delete;

  BROWSEINFOW& Info() { return info_; }
  const BROWSEINFOW& Info() const { return info_; }

 private:
  std::wstring title_;
  std::wstring initialFolder_;
  std::array<wchar_t, MAX_PATH> displayName_{};
  BROWSEINFOW info_{};
};

// Shows the picker and answers the chosen item's file-system path (units and
// one zero unit), exactly as the shell reports it: a drive root keeps its
// backslash, other folders have none at the end. The empty block when the
// user cancels or picks an item without a file-system path.
ByteBlock BrowseForFolder(const ByteBlock& title, bool includeFiles, const ByteBlock& initialFolder,
                          bool showEditBox, bool newDialogStyle, HWND owner);

// BrowseForFolder for GBK callers: the texts go in through TextToWide and the
// path comes back through WideToText (code page 936 both ways).
AnsiText BrowseForFolderText(const AnsiText& title = {}, bool includeFiles = false,
                             const AnsiText& initialFolder = {}, bool showEditBox = false,
                             bool newDialogStyle = false, HWND owner = nullptr);

// The picker's callback: on BFFM_INITIALIZED it asks the dialog to select
// the path in `data` (BFFM_SETSELECTIONW with 1: a path string), also when
// that path is empty. Answers 1 for every message.
int CALLBACK BrowseCallback(HWND dialog, UINT message, LPARAM parameter, LPARAM data);
