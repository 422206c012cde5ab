// The folder picker: its BROWSEINFOW record, its callback, and the dialog
// itself answered from a second thread.
#include <windows.h>
#include <shlobj.h>
#include <commctrl.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "shell/FolderBrowser.h"
#include "tests/support/FolderPicker.h"
#include "text/TextConversion.h"
#include "win/ComScopes.h"

namespace {

// "请选择一个文件夹" in UTF-16.
const std::wstring kDefaultTitle = L"\x8BF7\x9009\x62E9\x4E00\x4E2A\x6587\x4EF6\x5939";

// The block ends in one zero unit and takes two bytes a unit, so L"T" gives four bytes.
ByteBlock Block(const std::wstring& text) {
  return WideBlockOfUnits(text.data(), text.size());
}

// Goes through all `count` units instead of stopping at the first zero, so leftovers behind a
// terminator are found too.
bool AllZero(const wchar_t* units, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    if (units[i] != L'\0') {
      return false;
    }
  }
  return true;
}

TEST(FolderBrowserRecord, FlagsAreExactlyTheSwitchesSet) {
  const struct {
    bool includeFiles;
    bool showEditBox;
    bool newDialogStyle;
    UINT flags;
  } cases[] = {
      {false, false, false, 0},
      {true, false, false, BIF_BROWSEINCLUDEFILES},
      {false, true, false, BIF_EDITBOX},
      {false, false, true, BIF_NEWDIALOGSTYLE},
      {true, true, true, 0x4000 | 0x10 | 0x40},
  };
  for (const auto& c : cases) {
    // The order is title, files switch, initial folder, edit box, new style, owner. The three
    // switches sit apart, so a swapped pair shows up in the single-switch cases.
    const FolderBrowserRecord record({}, c.includeFiles, {}, c.showEditBox, c.newDialogStyle,
                                     nullptr);
    EXPECT_EQ(record.Info().ulFlags, c.flags)
        << c.includeFiles << c.showEditBox << c.newDialogStyle;
    // With this bit set the dialog would refuse OK on virtual folders, which the recycle bin case
    // further down has to confirm.
    EXPECT_EQ(record.Info().ulFlags & BIF_RETURNONLYFSDIRS, 0u);
  }
}

TEST(FolderBrowserRecord, DefaultsOfTheInstallersCall) {
  const FolderBrowserRecord record({}, false, {}, false, false, nullptr);
  const BROWSEINFOW& info = record.Info();
  EXPECT_EQ(info.hwndOwner, nullptr);
  EXPECT_EQ(info.pidlRoot, nullptr);
  EXPECT_EQ(std::wstring(info.lpszTitle), kDefaultTitle);
  EXPECT_EQ(info.ulFlags, 0u);
  // The callback is set even with no initial folder given; it is what hands lParam to the dialog.
  EXPECT_EQ(info.lpfn, &BrowseCallback);
  EXPECT_EQ(info.iImage, 0);
  // The display-name buffer: 260 units, zero-filled.
  ASSERT_NE(info.pszDisplayName, nullptr);
  EXPECT_TRUE(AllZero(info.pszDisplayName, MAX_PATH));
  // The empty initial folder: a zero-filled buffer of 260 units.
  const auto* initial = reinterpret_cast<const wchar_t*>(info.lParam);
  ASSERT_NE(initial, nullptr);
  EXPECT_TRUE(AllZero(initial, MAX_PATH));
}

TEST(FolderBrowserRecord, GivenTextsAndOwnerAreUsedUnchanged) {
  // The desktop window is a valid handle that needs no creating or destroying here.
  HWND owner = GetDesktopWindow();
  const FolderBrowserRecord record(Block(L"Pick one"), false, Block(L"C:\\windows"), false, false,
                                   owner);
  EXPECT_EQ(record.Info().hwndOwner, owner);
  EXPECT_EQ(std::wstring(record.Info().lpszTitle), L"Pick one");
  EXPECT_EQ(std::wstring(reinterpret_cast<const wchar_t*>(record.Info().lParam)), L"C:\\windows");
  // Blocks without their terminator are read up to their end.
  const ByteBlock unterminated = WideTrimAtNul(Block(L"T"));
  const FolderBrowserRecord bare(unterminated, false, WideTrimAtNul(Block(L"C:\\")), false, false,
                                 nullptr);
  EXPECT_EQ(std::wstring(bare.Info().lpszTitle), L"T");
  EXPECT_EQ(std::wstring(reinterpret_cast<const wchar_t*>(bare.Info().lParam)), L"C:\\");
}

// A window that records the messages sent to it.
struct SentMessage {
  UINT message;
  WPARAM wParam;
  std::wstring path;  // lParam read as a string for BFFM_SETSELECTIONW
};
// Shared by the window procedure and the test, since a window procedure gets no argument for it.
// Clear it before each call under test.
std::vector<SentMessage> recorded;

// Copies the path while the message is being handled, as the sender's pointer need not outlive the
// call. Other messages from WM_USER up are kept with an empty path, so an unexpected one upsets
// the count; system messages such as those of window creation are not recorded.
LRESULT CALLBACK RecordingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == BFFM_SETSELECTIONW) {
    recorded.push_back({message, wParam, reinterpret_cast<const wchar_t*>(lParam)});
    return 0;
  }
  if (message >= WM_USER) {
    recorded.push_back({message, wParam, {}});
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

HWND RecordingWindow() {
  WNDCLASSW windowClass{};
  windowClass.lpfnWndProc = RecordingProc;
  windowClass.hInstance = GetModuleHandleW(nullptr);
  windowClass.lpszClassName = L"NorvaneRecordingWindow";
  // The result is not checked: a second registration fails, but the class from the first still
  // serves CreateWindowW. The caller tests the handle for null.
  RegisterClassW(&windowClass);
  return CreateWindowW(L"NorvaneRecordingWindow", L"", 0, 0, 0, 10, 10, HWND_MESSAGE, nullptr,
                       GetModuleHandleW(nullptr), nullptr);
}

// The window belongs to this thread, so a message sent to it runs RecordingProc directly and
// `recorded` is filled when BrowseCallback returns; no message loop is needed.
TEST(BrowseCallback, InitializedSelectsTheInitialFolderEvenWhenEmpty) {
  HWND window = RecordingWindow();
  ASSERT_NE(window, nullptr);
  const wchar_t empty[MAX_PATH] = {};
  const wchar_t folder[] = L"C:\\windows";
  for (const wchar_t* data : {folder, empty}) {
    recorded.clear();
    EXPECT_EQ(BrowseCallback(window, BFFM_INITIALIZED, 0, reinterpret_cast<LPARAM>(data)), 1);
    // Stops the test before recorded[0] is read from an empty vector.
    ASSERT_EQ(recorded.size(), 1u);
    // BFFM_SETSELECTIONW is WM_USER + 103, that is 0x400 + 0x67.
    EXPECT_EQ(recorded[0].message, 0x467u);
    // A wParam of 1 tells the dialog that lParam is a path string and not an item ID list.
    EXPECT_EQ(recorded[0].wParam, 1u);
    EXPECT_EQ(recorded[0].path, data);
  }
  recorded.clear();
  // Each of these must answer 1 without sending anything. For BFFM_VALIDATEFAILEDW a nonzero
  // answer keeps the dialog open.
  for (UINT message : {UINT{BFFM_SELCHANGED}, UINT{BFFM_VALIDATEFAILEDW}, 0u, UINT{WM_USER}}) {
    EXPECT_EQ(BrowseCallback(window, message, 0, reinterpret_cast<LPARAM>(folder)), 1) << message;
  }
  EXPECT_TRUE(recorded.empty());
  DestroyWindow(window);
}

// Runs the picker on this thread while a second thread waits for it, lets it
// settle, reads its title and presses the button.
struct PickerRun {
  ByteBlock result;
  std::wstring texts;  // the dialog's and its controls' texts
};

// Has the signature EnumChildWindows asks for, so one function serves the dialog and its controls;
// TRUE keeps the enumeration going. Each text ends in a newline, so a search cannot match across
// two controls.
BOOL CALLBACK AppendText(HWND window, LPARAM parameter) {
  wchar_t text[512] = {};
  GetWindowTextW(window, text, 512);
  *reinterpret_cast<std::wstring*>(parameter) += std::wstring(text) + L"\n";
  return TRUE;
}

// A tree item's text, read with TVM_GETITEMW: the tree is this process's, so
// the record's pointer is good on the picker's thread too.
std::wstring ItemText(HWND tree, HTREEITEM item) {
  wchar_t text[260] = {};
  TVITEMW record{};
  record.mask = TVIF_TEXT;
  record.hItem = item;
  record.pszText = text;
  record.cchTextMax = 260;
  // Blocks until the picker's thread has filled `text`, so the local buffer is still alive when it
  // is written.
  SendMessageW(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&record));
  return text;
}

// Selects the child of the tree's root item named `name`; false when there
// is none.
bool SelectRootChild(HWND picker, const std::wstring& name) {
  HWND tree = PickerTree(picker);
  const auto root = reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_GETNEXTITEM, TVGN_ROOT, 0));
  auto item = reinterpret_cast<HTREEITEM>(
      SendMessageW(tree, TVM_GETNEXTITEM, TVGN_CHILD, reinterpret_cast<LPARAM>(root)));
  for (; item != nullptr; item = reinterpret_cast<HTREEITEM>(SendMessageW(
                              tree, TVM_GETNEXTITEM, TVGN_NEXT, reinterpret_cast<LPARAM>(item)))) {
    if (ItemText(tree, item) == name) {
      // Moving the caret makes the tree notify the dialog of the new selection, just as a click
      // would. The first item with the name wins.
      return SendMessageW(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(item)) != 0;
    }
  }
  return false;
}

// BrowseForFolder blocks this thread until a button is pressed, so the answer has to come from
// another one. A null `rootChild` leaves the preselected folder as it is.
PickerRun RunPicker(const ByteBlock& title, const ByteBlock& initialFolder, int button,
                    const wchar_t* rootChild = nullptr) {
  PickerRun run;
  std::atomic<bool> pressed{false};
  std::thread presser([&] {
    HWND picker = WaitForFolderPicker(GetCurrentProcessId());
    if (picker == nullptr) {
      return;
    }
    // The window can be found before its tree is filled and the initial folder selected.
    Sleep(300);
    AppendText(picker, reinterpret_cast<LPARAM>(&run.texts));
    EnumChildWindows(picker, AppendText, reinterpret_cast<LPARAM>(&run.texts));
    if (rootChild != nullptr) {
      EXPECT_TRUE(SelectRootChild(picker, rootChild)) << "no item below the root so named";
      // Gives the dialog time to take up the new selection before the button reads it.
      Sleep(200);
    }
    PressDialogButton(picker, button);
    pressed = true;
  });
  run.result = BrowseForFolder(title, false, initialFolder, false, false, nullptr);
  // The presser writes to `run` and `pressed` by reference, so it must have ended before either is
  // read or goes out of scope.
  presser.join();
  EXPECT_TRUE(pressed.load());
  return run;
}

class FolderPicker : public testing::Test {
 protected:
  // OLE is set up per thread; the fixture is built on the test's thread, the one that shows the
  // picker.
  OleInitialization ole;
};

TEST_F(FolderPicker, OkAnswersThePreselectedFolderAsTheShellReportsIt) {
  wchar_t windows[MAX_PATH] = {};
  GetWindowsDirectoryW(windows, MAX_PATH);
  const PickerRun run = RunPicker({}, Block(windows), IDOK);
  EXPECT_EQ(WideString(run.result), std::wstring(windows));
  // One terminator and no added backslash: C:\windows has 10 units, so 22 bytes.
  EXPECT_EQ(run.result.size(), (wcslen(windows) + 1) * 2);
  EXPECT_NE(run.texts.find(kDefaultTitle), std::wstring::npos);
}

TEST_F(FolderPicker, DriveRootKeepsItsBackslash) {
  const PickerRun run = RunPicker(Block(L"Root"), Block(L"C:\\"), IDOK);
  // Three units and the terminator, 8 bytes.
  EXPECT_EQ(run.result, Block(L"C:\\"));
  EXPECT_NE(run.texts.find(L"Root"), std::wstring::npos);
  EXPECT_EQ(run.texts.find(kDefaultTitle), std::wstring::npos);
}

TEST_F(FolderPicker, CancelAnswersTheEmptyBlock) {
  // A folder is preselected, so an empty result comes from the button and not from a missing
  // selection.
  const PickerRun run = RunPicker({}, Block(L"C:\\"), IDCANCEL);
  // No bytes at all, not even a terminator, unlike Block(L"").
  EXPECT_EQ(run.result, ByteBlock());
}

// The picker lets a virtual folder be confirmed (no BIF_RETURNONLYFSDIRS);
// one without a file-system path, here the recycle bin "回收站" that Wine's
// shell puts below the desktop, answers the empty block.
TEST_F(FolderPicker, VirtualFolderWithoutAPathAnswersTheEmptyBlock) {
  const PickerRun run = RunPicker({}, Block(L"C:\\"), IDOK, L"\x56DE\x6536\x7AD9");
  EXPECT_EQ(run.result, ByteBlock());
}

TEST_F(FolderPicker, TextFormInCodePage936) {
  // C:\诺文
  const std::wstring folder = L"C:\\\x8BFA\x6587";
  // The folder must exist to be preselected. One left by an earlier run does as well, so the
  // result is ignored.
  CreateDirectoryW(folder.c_str(), nullptr);
  // RunPicker calls the wide form, so the text form needs its own presser.
  std::thread presser([] {
    HWND picker = WaitForFolderPicker(GetCurrentProcessId());
    if (picker != nullptr) {
      Sleep(300);
      PressDialogButton(picker, IDOK);
    }
  });
  // Each of the two characters takes two bytes in code page 936, so the path is 7 bytes long both
  // ways.
  const AnsiText chosen = BrowseForFolderText("", false, "C:\\\xC5\xB5\xCE\xC4");
  presser.join();
  EXPECT_EQ(chosen, "C:\\\xC5\xB5\xCE\xC4");
  RemoveDirectoryW(folder.c_str());
}

}  // namespace
