// The installer window as its definition builds it, in this process, with
// the runtime started as the installer starts it.
#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/window/InstallerDefinition.h"
#include "app/window/InstallerIdentifiers.h"
#include "app/InstallerMain.h"
#include "protocol/ZipKind.h"
#include "runtime/ComponentHost.h"
#include "runtime/ControlProperties.h"
#include "runtime/FormRuntime.h"
#include "tests/runtime/ChildProcess.h"
#include "win/GdiScopes.h"

namespace {

// Returns what the host answers for the event: the tests below expect 1 where a handler is bound
// and 0 where none is. The record travels as a 32-bit integer holding its address, so this
// compiles only where pointers are 32 bits wide. It is taken by non-const reference because the
// caller reads hasReturnValue back from the same record afterwards.
std::int32_t RaiseEvent(ControlEventRecord& record) {
  return HostNotification(kRaiseControlEvent, reinterpret_cast<std::uint32_t>(&record), 0);
}

// Each test gets a window of its own, built in SetUp and destroyed in TearDown, so a page, a bar
// position or a focus change made by one test does not reach the next. The helpers address
// controls by identifier within the installer window instead of keeping handles.
class InstallerWindow : public testing::Test {
 protected:
  void SetUp() override {
    StartInstallerRuntime();
    form = LoadWindow(kInstallerWindowId, kInstallerWindowComponentId);
    ASSERT_NE(form, nullptr);
    // Messages posted while the window was being built are handled here, so the tests look at a
    // settled window.
    PumpPendingMessages();
  }
  void TearDown() override {
    // googletest runs TearDown even after a fatal failure in SetUp, so form may still be null
    // here; IsWindow answers false for that and for a window that is already gone.
    if (IsWindow(form))
      DestroyWindow(form);
    PumpPendingMessages();
  }
  static HWND Control(std::uint32_t id) { return ControlHandle(kInstallerWindowId, id); }
  // Reads the control's own WS_VISIBLE bit. IsWindowVisible would also require every ancestor to
  // be visible, which would mix the state of the container or the window into the answer.
  static bool Shown(std::uint32_t id) {
    return (GetWindowLongW(Control(id), GWL_STYLE) & WS_VISIBLE) != 0;
  }
  static std::vector<std::uint32_t> ShownControls() {
    std::vector<std::uint32_t> shown;
    // Walks the identifiers as one numeric range, so a control whose identifier lies outside it
    // would go unnoticed. The result comes out in ascending order, which the comparisons below
    // depend on. The page container is left out because it belongs to no single page.
    for (std::uint32_t id = kZipComponentId; id <= kFinishButtonId; ++id) {
      if (id != kPageContainerId && Shown(id))
        shown.push_back(id);
    }
    return shown;
  }
  static void WritePage(std::int32_t page) {
    WriteIntegerProperty(kInstallerWindowId, kPageContainerId, kCurrentPageProperty, page);
  }
  HWND form = nullptr;
};

// Keep this list in ascending order of identifier: the opening-page test compares it with
// ShownControls() as it stands, while the page-write test sorts a copy first.
const std::vector<std::uint32_t> kPage0 = {kTitleLabelId, kPathLabelId, kPathEditId,
                                           kBrowseButtonId, kInstallButtonId};
const std::vector<std::uint32_t> kPage1 = {kProgressBarId, kInstallingLabelId};
const std::vector<std::uint32_t> kPage2 = {kFinishButtonId};

TEST_F(InstallerWindow, Is380By250CentredOnTheScreen) {
  RECT outer;
  GetWindowRect(form, &outer);
  EXPECT_EQ(outer.right - outer.left, 380);
  EXPECT_EQ(outer.bottom - outer.top, 250);
  // Centred on the whole primary screen, not on the work area, so a taskbar does not shift it. On
  // a 1920 by 1080 screen this gives left (1920 - 380) / 2 = 770 and top (1080 - 250) / 2 = 415.
  EXPECT_EQ(outer.left, (GetSystemMetrics(SM_CXSCREEN) - 380) / 2);
  EXPECT_EQ(outer.top, (GetSystemMetrics(SM_CYSCREEN) - 250) / 2);
}

TEST_F(InstallerWindow, HasAFixedFrameSystemMenuAndMinimiseBoxOnly) {
  const LONG style = GetWindowLongW(form, GWL_STYLE);
  // WS_CAPTION is two bits, WS_BORDER and WS_DLGFRAME, so the masked value is compared with the
  // whole mask; a test for non-zero would accept a border without a title bar.
  EXPECT_EQ(style & WS_CAPTION, WS_CAPTION);
  EXPECT_EQ(style & WS_THICKFRAME, 0);
  EXPECT_EQ(style & WS_SYSMENU, WS_SYSMENU);
  EXPECT_EQ(style & WS_MINIMIZEBOX, WS_MINIMIZEBOX);
  EXPECT_EQ(style & WS_MAXIMIZEBOX, 0);
  EXPECT_EQ(style & WS_CLIPCHILDREN, WS_CLIPCHILDREN);
  EXPECT_EQ(style & (WS_MINIMIZE | WS_MAXIMIZE | WS_DISABLED), 0);
  EXPECT_TRUE(IsWindowVisible(form));
  EXPECT_EQ(GetWindowLongW(form, GWL_EXSTYLE) & WS_EX_TOPMOST, 0);
  EXPECT_EQ(GetWindow(form, GW_OWNER), nullptr);
  EXPECT_EQ(GetParent(form), nullptr);
  EXPECT_EQ(GetActiveWindow(), form);
  // A window class may name a system colour in place of a brush handle, given as the colour's
  // index plus one.
  EXPECT_EQ(GetClassLongPtrW(form, GCLP_HBRBACKGROUND), COLOR_BTNFACE + 1);
  wchar_t caption[64] = {};
  GetWindowTextW(form, caption, 64);
  EXPECT_STREQ(caption, L"Norvane\x5B89\x88C5\x5305");  // Norvane安装包
  // Stock objects are shared, so asking for the font again gives the same handle and comparing
  // handles is enough.
  EXPECT_EQ(SendMessageW(form, WM_GETFONT, 0, 0),
            reinterpret_cast<LRESULT>(GetStockObject(DEFAULT_GUI_FONT)));
  // The default handling of WM_GETICON reports icons set on the window itself, so an icon given
  // only to the window class would not satisfy these two checks.
  EXPECT_NE(SendMessageW(form, WM_GETICON, ICON_BIG, 0), 0);
  EXPECT_NE(SendMessageW(form, WM_GETICON, ICON_SMALL, 0), 0);
}

// The frame does not size the window, and the client area does not drag it.
TEST_F(InstallerWindow, FrameAndClientAreaOfferNoSizingOrDragging) {
  RECT outer;
  GetWindowRect(form, &outer);
  // The 20 pixels move the point down from the middle, well clear of the title bar: in a window
  // 250 high it lies 145 below the top edge.
  POINT centre = {(outer.left + outer.right) / 2, (outer.top + outer.bottom) / 2 + 20};
  struct Case {
    POINT at;
    LRESULT hit;
  };
  // HTCLIENT, not HTCAPTION, in the middle means that pressing there does not drag the window.
  // HTBORDER is the answer for an edge without sizing; a sizable frame would answer HTLEFT,
  // HTRIGHT, HTBOTTOM or HTBOTTOMRIGHT. A RECT's right and bottom lie just outside the window,
  // hence the - 1.
  const Case cases[] = {
      {centre, HTCLIENT},
      {{outer.left, centre.y}, HTBORDER},
      {{outer.right - 1, centre.y}, HTBORDER},
      {{centre.x, outer.bottom - 1}, HTBORDER},
      {{outer.right - 1, outer.bottom - 1}, HTBORDER},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SendMessageW(form, WM_NCHITTEST, 0, MAKELPARAM(c.at.x, c.at.y)), c.hit)
        << c.at.x << "," << c.at.y;
  }
}

TEST_F(InstallerWindow, BuildsTheControlsWithTheirStylesPlacesAndTexts) {
  struct Case {
    std::uint32_t id;
    const wchar_t* className;  // null: the runtime's own class
    // All bits of the required masks must be set and all bits of the forbidden ones clear; style
    // bits in neither mask are not checked, so a new expectation has to be added to one of them.
    LONG required;
    LONG forbidden;
    LONG requiredEx;
    LONG forbiddenEx;
    // A bottom of 0 means the height is not checked here. The path box uses it, because its height
    // follows the font and has a test of its own.
    RECT inWindow;  // left, top, right, bottom in the window's client area
    const wchar_t* text;
  };
  const LONG common = WS_CHILD | WS_CLIPSIBLINGS;
  const LONG button = common | WS_TABSTOP | BS_CENTER | BS_VCENTER | BS_MULTILINE;
  const Case cases[] = {
      {kFinishButtonId,
       L"Button",
       button,
       BS_DEFPUSHBUTTON | WS_DISABLED,
       0,
       0,
       {111, 114, 263, 146},
       L"\x5B89\x88C5\x5B8C\x6210"},
      {kInstallButtonId,
       L"Button",
       button,
       BS_DEFPUSHBUTTON | WS_DISABLED,
       0,
       0,
       {147, 152, 227, 184},
       L"\x5B89\x88C5"},
      {kBrowseButtonId,
       L"Button",
       button,
       BS_DEFPUSHBUTTON | WS_DISABLED,
       0,
       0,
       {301, 103, 349, 127},
       L"\x6D4F\x89C8"},
      // The edit control takes WS_BORDER out of its style at creation and
      // draws the thin border itself; WS_EX_CLIENTEDGE would be the 3-D one.
      {kPathEditId,
       L"Edit",
       common | WS_TABSTOP | ES_AUTOHSCROLL,
       ES_NOHIDESEL | ES_READONLY | ES_PASSWORD | ES_UPPERCASE | ES_LOWERCASE | ES_MULTILINE |
           ES_CENTER | ES_RIGHT | WS_DISABLED,
       0,
       WS_EX_CLIENTEDGE,
       {79, 105, 293, 0},
       L""},
      {kPathLabelId,
       nullptr,
       common,
       WS_TABSTOP | WS_BORDER,
       0,
       0,
       {24, 105, 72, 125},
       L"\x5B89\x88C5\x8DEF\x5F84"},
      {kTitleLabelId,
       nullptr,
       common,
       WS_TABSTOP | WS_BORDER,
       0,
       0,
       {147, 40, 227, 64},
       L"\x7A0B\x5E8F\x5B89\x88C5"},
      {kInstallingLabelId,
       nullptr,
       common,
       WS_TABSTOP | WS_BORDER,
       0,
       0,
       {19, 128, 355, 148},
       L"\x6B63\x5728\x5B89\x88C5..."},
      {kProgressBarId,
       L"msctls_progress32",
       common,
       WS_TABSTOP | PBS_SMOOTH | PBS_VERTICAL,
       WS_EX_STATICEDGE,
       0,
       {19, 88, 355, 112},
       L""},
      {kPageContainerId,
       nullptr,
       common,
       WS_TABSTOP | WS_BORDER,
       WS_EX_TRANSPARENT,
       0,
       {8, 8, 366, 213},
       L""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.id);
    HWND handle = Control(c.id);
    // Fatal, because the calls that follow need a real handle; it also ends the whole test, so
    // later rows are not reached.
    ASSERT_NE(handle, nullptr);
    const LONG style = GetWindowLongW(handle, GWL_STYLE);
    const LONG exStyle = GetWindowLongW(handle, GWL_EXSTYLE);
    EXPECT_EQ(style & c.required, c.required);
    EXPECT_EQ(style & c.forbidden, 0);
    EXPECT_EQ(exStyle & c.requiredEx, c.requiredEx);
    EXPECT_EQ(exStyle & c.forbiddenEx, 0);
    if (c.className != nullptr) {
      wchar_t name[64] = {};
      GetClassNameW(handle, name, 64);
      // Windows looks up class names without regard to case, so a difference in case alone must
      // not fail the check.
      EXPECT_EQ(CompareStringW(LOCALE_INVARIANT, NORM_IGNORECASE, name, -1, c.className, -1),
                CSTR_EQUAL)
          << name;
    }
    // Only the container is a direct child of the window; the other controls in the table are
    // children of the container. Their places are nevertheless given in the window's client area,
    // so the mapping below goes to form and not to the parent.
    const HWND expectedParent = c.id == kPageContainerId ? form : Control(kPageContainerId);
    EXPECT_EQ(GetParent(handle), expectedParent);
    RECT area;
    GetWindowRect(handle, &area);
    // The RECT is passed as two points, its top-left and bottom-right corners, and a null source
    // window means screen coordinates.
    MapWindowPoints(nullptr, form, reinterpret_cast<POINT*>(&area), 2);
    EXPECT_EQ(area.left, c.inWindow.left);
    EXPECT_EQ(area.top, c.inWindow.top);
    EXPECT_EQ(area.right, c.inWindow.right);
    if (c.inWindow.bottom != 0) {
      EXPECT_EQ(area.bottom, c.inWindow.bottom);
    }
    wchar_t text[64] = {};
    GetWindowTextW(handle, text, 64);
    EXPECT_STREQ(text, c.text);
    EXPECT_EQ(SendMessageW(handle, WM_GETFONT, 0, 0),
              reinterpret_cast<LRESULT>(GetStockObject(DEFAULT_GUI_FONT)));
  }
  // The container's class has no background brush, so default erasing paints nothing behind the
  // controls.
  EXPECT_EQ(GetClassLongPtrW(Control(kPageContainerId), GCLP_HBRBACKGROUND), 0);
  HWND bar = Control(kProgressBarId);
  // For PBM_GETRANGE, TRUE asks for the low limit and FALSE for the high one.
  EXPECT_EQ(SendMessageW(bar, PBM_GETRANGE, TRUE, 0), 0);
  EXPECT_EQ(SendMessageW(bar, PBM_GETRANGE, FALSE, 0), 100);
  EXPECT_EQ(SendMessageW(bar, PBM_GETPOS, 0, 0), 0);
}

TEST_F(InstallerWindow, EditBoxIsAtLeastOneLineTallWithTheSystemsLimit) {
  HWND edit = Control(kPathEditId);
  SIZE extent{};
  {
    const WindowDc dc(edit);
    // A window's device context normally starts with the system font, so the GUI font has to be
    // selected before measuring. Being declared after dc, font is destroyed first, while the
    // device context still exists.
    const SelectedObject font(dc.Get(), GetStockObject(DEFAULT_GUI_FONT));
    GetTextExtentPoint32W(dc.Get(), L"\x5434", 1, &extent);
  }
  // The height is the text plus an edge above and below, but at least 20. With an edge of 2, text
  // 12 high needs 16 and the box stays at 20; text 18 high needs 22 and the box grows to 22.
  const int needed = extent.cy + 2 * GetSystemMetrics(SM_CYEDGE);
  RECT area;
  GetWindowRect(edit, &area);
  EXPECT_EQ(area.bottom - area.top, needed > 20 ? needed : 20);
  // This is the largest limit a single-line edit control takes; left alone, it would stop typing
  // at 32,767 characters.
  EXPECT_EQ(SendMessageW(edit, EM_GETLIMITTEXT, 0, 0), 0x7FFFFFFE);
}

TEST_F(InstallerWindow, OpensOnPageZeroWithTheCaretInThePathBox) {
  EXPECT_EQ(ShownControls(), kPage0);
  EXPECT_TRUE(Shown(kPageContainerId));
  EXPECT_FALSE(Shown(kZipComponentId));
  EXPECT_EQ(GetFocus(), Control(kPathEditId));
  // Both start at 1 so that the zeros expected below must have been written by the control.
  DWORD start = 1, end = 1;
  SendMessageW(Control(kPathEditId), EM_GETSEL, reinterpret_cast<WPARAM>(&start),
               reinterpret_cast<LPARAM>(&end));
  EXPECT_EQ(start, 0u);
  EXPECT_EQ(end, 0u);
  EXPECT_EQ(ReadTextProperty(kInstallerWindowId, kPathEditId, kEditTextProperty), "");
}

TEST_F(InstallerWindow, PageWritesClampAndLeaveTheFocusInThePathBox) {
  struct Case {
    std::int32_t written;
    std::int32_t page;
    const std::vector<std::uint32_t>* shown;
  };
  // The rows run on one window, so each starts from the page the row before it left. 7 is held to
  // the last page, 2, and -1 to the first, 0; the rest cover moves in both directions and end back
  // on the opening page.
  const Case cases[] = {{1, 1, &kPage1}, {7, 2, &kPage2}, {-1, 0, &kPage0},
                        {2, 2, &kPage2}, {1, 1, &kPage1}, {0, 0, &kPage0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.written);
    WritePage(c.written);
    EXPECT_EQ(ReadIntegerProperty(kInstallerWindowId, kPageContainerId, kCurrentPageProperty),
              c.page);
    std::vector<std::uint32_t> expected = *c.shown;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(ShownControls(), expected);
    // Expected on pages 1 and 2 as well, where the path box itself is hidden.
    EXPECT_EQ(GetFocus(), Control(kPathEditId));
  }
}

// The bar is moved only when what it shows changes; the property keeps
// every value written (negative ones as 0).
TEST_F(InstallerWindow, BarPositionsOutsideTheRangeShowFullOrEmpty) {
  // The pairs are written in this order to one bar. 120 after 150 leaves the bar at 100 while the
  // property goes from 150 to 120; -7 after -5 leaves both at 0; the second 42 repeats a value
  // unchanged.
  const std::pair<std::int32_t, LRESULT> cases[] = {{150, 100}, {120, 100}, {-5, 0},
                                                    {-7, 0},    {42, 42},   {42, 42}};
  for (const auto& [written, shown] : cases) {
    WriteIntegerProperty(kInstallerWindowId, kProgressBarId, kBarPositionProperty, written);
    EXPECT_EQ(SendMessageW(Control(kProgressBarId), PBM_GETPOS, 0, 0), shown) << written;
    EXPECT_EQ(ReadIntegerProperty(kInstallerWindowId, kProgressBarId, kBarPositionProperty),
              std::max(written, 0))
        << written;
  }
}

TEST_F(InstallerWindow, ExtractionProgressEventsMoveTheBarAndFinishAtExactly100) {
  WritePage(kProgressPage);
  struct Case {
    std::int32_t percentage;
    LRESULT shown;
    std::int32_t page;
  };
  // Only 100 itself turns the page: 101 fills the bar but stays on page 1, and 99 after it moves
  // the bar back. The repeated 100 shows that a second finishing event leaves page 2 in place.
  const Case cases[] = {{0, 0, 1},   {28, 28, 1},   {101, 100, 1},
                        {99, 99, 1}, {100, 100, 2}, {100, 100, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.percentage);
    ControlEventRecord record{kInstallerWindowId,
                              kZipComponentId,
                              kExtractionProgressEvent,
                              1,
                              {c.percentage, 0, 0, 0, 0},
                              0,
                              0};
    EXPECT_EQ(RaiseEvent(record), 1);
    EXPECT_EQ(record.hasReturnValue, 0u) << "the handler gives no value";
    EXPECT_EQ(SendMessageW(Control(kProgressBarId), PBM_GETPOS, 0, 0), c.shown);
    EXPECT_EQ(ReadIntegerProperty(kInstallerWindowId, kPageContainerId, kCurrentPageProperty),
              c.page);
  }
  EXPECT_EQ(ShownControls(), kPage2);
}

TEST_F(InstallerWindow, TheZipComponentIsAHiddenChildTheHostCanFind) {
  HWND zip = Control(kZipComponentId);
  ASSERT_NE(zip, nullptr);
  // Unlike the visible controls, this one hangs directly on the window and not on the page
  // container, so page changes do not concern it.
  EXPECT_EQ(GetParent(zip), form);
  EXPECT_FALSE(IsWindowVisible(zip));
  const LONG style = GetWindowLongW(zip, GWL_STYLE);
  EXPECT_EQ(style & (WS_CHILD | WS_CLIPSIBLINGS), WS_CHILD | WS_CLIPSIBLINGS);
  RECT area;
  GetWindowRect(zip, &area);
  MapWindowPoints(nullptr, form, reinterpret_cast<POINT*>(&area), 2);
  EXPECT_EQ(area.left, 40);
  EXPECT_EQ(area.top, 32);
  EXPECT_EQ(area.right - area.left, 26);
  // The host gives the object's address back as an integer, the reverse of the way RaiseEvent
  // passes its record. Comparing the object's handle with the control's shows that both lookups
  // lead to the same component.
  auto* object = reinterpret_cast<ComponentWindow*>(
      HostNotification(kFindControlObject, kInstallerWindowId, kZipComponentId));
  ASSERT_NE(object, nullptr);
  EXPECT_EQ(object->handle, zip);
}

TEST_F(InstallerWindow, OnlyTheFourBindingsExist) {
  // The extraction progress event is none of these three: the same component answers 1 to it in
  // the progress test, and 0 to each of these.
  for (std::int32_t event : {0, 2, 3}) {
    ControlEventRecord record{kInstallerWindowId, kZipComponentId, event, 1, {5}, 0, 0};
    EXPECT_EQ(RaiseEvent(record), 0) << event;
  }
  for (std::uint32_t id :
       {kPathEditId, kProgressBarId, kPageContainerId, kInstallerWindowComponentId}) {
    ControlEventRecord record{kInstallerWindowId, id, 0, 0, {}, 0, 0};
    EXPECT_EQ(RaiseEvent(record), 0) << std::hex << id;
  }
}

}  // namespace
