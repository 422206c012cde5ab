// Loading a window from its definition, its pages, focus and properties.
#include <windows.h>

#include <commctrl.h>
#include <oleacc.h>

#include <algorithm>
#include <atomic>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "runtime/ControlProperties.h"
#include "runtime/FormRuntime.h"
#include "runtime/SessionEndRefusal.h"
#include "runtime/internal/FocusRule.h"
#include "runtime/internal/RuntimeState.h"
#include "tests/runtime/ChildProcess.h"
#include "tests/runtime/TestComponent.h"
#include "tests/runtime/TestWindow.h"
#include "win/AutomationValues.h"
#include "win/ComScopes.h"
#include "win/GdiScopes.h"

namespace {

class LoadedTestWindow : public testing::Test {
 protected:
  void SetUp() override {
    EnsureTestRuntime();
    HandlerLog() = TestHandlerLog{};
    form = LoadWindow(kTestWindowId, kTestWindowComponentId);
    ASSERT_NE(form, nullptr);
    PumpPendingMessages();
  }
  void TearDown() override {
    if (IsWindow(form))
      DestroyWindow(form);
    PumpPendingMessages();
  }
  static HWND Control(std::uint32_t id) { return ControlHandle(kTestWindowId, id); }
  static bool Shown(std::uint32_t id) {
    return (GetWindowLongW(Control(id), GWL_STYLE) & WS_VISIBLE) != 0;
  }
  static std::int32_t Read(std::uint32_t id, std::int32_t number) {
    return ReadIntegerProperty(kTestWindowId, id, number);
  }
  static void Write(std::uint32_t id, std::int32_t number, std::int32_t value) {
    WriteIntegerProperty(kTestWindowId, id, number, value);
  }

  HWND form = nullptr;
};

TEST_F(LoadedTestWindow, PlacesEveryControlInItsParent) {
  struct Case {
    std::uint32_t id;
    bool inContainer;
    int left, top, width;
  };
  const Case cases[] = {
      {kButtonA, true, 10, 10, 60},   {kEdit, true, 10, 40, 120},
      {kButtonC, true, 10, 70, 60},   {kButtonD, false, 200, 120, 60},
      {kBar, true, 10, 10, 150},      {kLabel, true, 10, 70, 100},
      {kContainer, false, 5, 6, 180}, {kComponent, false, 220, 20, 26},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.id);
    HWND handle = Control(c.id);
    ASSERT_NE(handle, nullptr);
    HWND parent = c.inContainer ? Control(kContainer) : form;
    EXPECT_EQ(GetParent(handle), parent);
    RECT area;
    GetWindowRect(handle, &area);
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&area), 2);
    EXPECT_EQ(area.left, c.left);
    EXPECT_EQ(area.top, c.top);
    EXPECT_EQ(area.right - area.left, c.width);
    EXPECT_EQ(Read(c.id, kLeftProperty), c.left);
    EXPECT_EQ(Read(c.id, kTopProperty), c.top);
  }
  EXPECT_EQ(Read(kTestWindowComponentId, kLeftProperty), 30);
  EXPECT_EQ(Read(kTestWindowComponentId, kTopProperty), 40);
  EXPECT_EQ(Read(kTestWindowComponentId, kWidthProperty), 300);
  EXPECT_EQ(Read(kTestWindowComponentId, kHeightProperty), 200);
}

TEST_F(LoadedTestWindow, StacksSiblingsInDefinitionOrderFirstOnTop) {
  auto childrenOf = [](HWND parent) {
    std::vector<HWND> order;
    for (HWND h = GetWindow(parent, GW_CHILD); h != nullptr; h = GetWindow(h, GW_HWNDNEXT)) {
      order.push_back(h);
    }
    return order;
  };
  EXPECT_EQ(childrenOf(Control(kContainer)),
            (std::vector<HWND>{Control(kButtonA), Control(kEdit), Control(kButtonC), Control(kBar),
                               Control(kButtonE), Control(kLabel), Control(kButtonF)}));
  EXPECT_EQ(childrenOf(form),
            (std::vector<HWND>{Control(kButtonD), Control(kContainer), Control(kComponent)}));
}

TEST_F(LoadedTestWindow, GrowsAShortEditBoxToOneLineOfItsFont) {
  HWND edit = Control(kEdit);
  SIZE extent{};
  {
    const WindowDc dc(edit);
    const SelectedObject font(dc.Get(),
                              reinterpret_cast<HFONT>(SendMessageW(edit, WM_GETFONT, 0, 0)));
    GetTextExtentPoint32W(dc.Get(), L"\x5434", 1, &extent);
  }
  EXPECT_EQ(Read(kEdit, kHeightProperty), extent.cy + 2 * GetSystemMetrics(SM_CYEDGE));
  EXPECT_EQ(Read(kEdit, kWidthProperty), 120);
}

TEST_F(LoadedTestWindow, OpensOnPageZeroWithTheFocusByTabOrderThenLastDefined) {
  EXPECT_EQ(Read(kContainer, kCurrentPageProperty), 0);
  for (std::uint32_t id : {kButtonA, kEdit, kButtonC, kButtonD, kContainer}) {
    EXPECT_TRUE(Shown(id)) << std::hex << id;
  }
  for (std::uint32_t id : {kBar, kButtonE, kLabel, kButtonF, kComponent}) {
    EXPECT_FALSE(Shown(id)) << std::hex << id;
  }
  // Tab order 0 beats A's 1; of the edit box and C (both 0) the later one
  // wins; D is disabled.
  EXPECT_EQ(GetFocus(), Control(kButtonC));
  EXPECT_EQ(GetActiveWindow(), form);
}

TEST_F(LoadedTestWindow, PageWritesClampShowTheVisibleFlagAndLeaveTheFocus) {
  SetFocus(Control(kEdit));
  struct Case {
    std::int32_t written;
    std::int32_t page;
  };
  const Case cases[] = {{1, 1}, {0, 0}, {5, 1}, {-3, 0}, {2, 1}, {INT32_MIN, 0}, {INT32_MAX, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.written);
    Write(kContainer, kCurrentPageProperty, c.written);
    EXPECT_EQ(Read(kContainer, kCurrentPageProperty), c.page);
    bool first = c.page == 0;
    EXPECT_EQ(Shown(kButtonA), first);
    EXPECT_EQ(Shown(kEdit), first);
    EXPECT_EQ(Shown(kButtonC), first);
    EXPECT_EQ(Shown(kBar), !first);
    EXPECT_EQ(Shown(kButtonE), !first);
    EXPECT_EQ(Shown(kLabel), !first);
    EXPECT_FALSE(Shown(kButtonF));  // its visible flag is off
    EXPECT_TRUE(Shown(kButtonD));   // not in the container
    EXPECT_FALSE(Shown(kComponent));
    EXPECT_EQ(GetFocus(), Control(kEdit));  // even while the edit box is hidden
  }
}

TEST_F(LoadedTestWindow, VisibleFlagShowsOnlyOnTheCurrentPage) {
  Write(kButtonF, kVisibleProperty, 1);
  EXPECT_EQ(Read(kButtonF, kVisibleProperty), 1);
  EXPECT_FALSE(Shown(kButtonF));
  Write(kContainer, kCurrentPageProperty, 1);
  EXPECT_TRUE(Shown(kButtonF));
  Write(kButtonE, kVisibleProperty, 0);
  EXPECT_FALSE(Shown(kButtonE));
  Write(kContainer, kCurrentPageProperty, 1);
  EXPECT_FALSE(Shown(kButtonE));
}

TEST_F(LoadedTestWindow, BarPositionClampsAndShowsWithinTheRange) {
  HWND bar = Control(kBar);
  EXPECT_EQ(SendMessageW(bar, PBM_GETRANGE, TRUE, 0), 0);
  EXPECT_EQ(SendMessageW(bar, PBM_GETRANGE, FALSE, 0), 100);
  EXPECT_EQ(SendMessageW(bar, PBM_GETPOS, 0, 0), 0);
  EXPECT_EQ(GetWindowLongW(bar, GWL_STYLE) & PBS_SMOOTH, 0);
  struct Case {
    std::int32_t written, kept, shown;
  };
  const Case cases[] = {
      {57, 57, 57},        {150, 150, 100},     {-5, 0, 0},        {100, 100, 100},
      {40000, 32767, 100}, {32767, 32767, 100}, {INT32_MIN, 0, 0}, {0, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.written);
    Write(kBar, kBarPositionProperty, c.written);
    EXPECT_EQ(Read(kBar, kBarPositionProperty), c.kept);
    EXPECT_EQ(SendMessageW(bar, PBM_GETPOS, 0, 0), c.shown);
  }
}

// What a handler that keeps the thread (no message dispatched) leaves on
// screen: page and position writes paint before they return. A message
// posted beforehand is still queued afterwards, so none was dispatched.
TEST_F(LoadedTestWindow, PageAndPositionWritesPaintWithoutDispatching) {
  // A point of the edit box (page 0) that no control of page 1 covers.
  const POINT uncovered = {5 + 120, 6 + 45};
  auto formPixel = [&] {
    const WindowDc dc(form);
    return GetPixel(dc.Get(), uncovered.x, uncovered.y);
  };
  RedrawWindow(form, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
  EXPECT_EQ(formPixel(), GetSysColor(COLOR_WINDOW));
  PostMessageW(form, WM_USER + 7, 0, 0);
  Write(kContainer, kCurrentPageProperty, 1);
  EXPECT_EQ(formPixel(), GetSysColor(COLOR_BTNFACE)) << "the hidden edit box's area repainted";
  HWND bar = Control(kBar);
  RECT client;
  GetClientRect(bar, &client);
  const int x = client.right * 3 / 4, y = client.bottom / 2;
  auto pixel = [&] {
    const WindowDc dc(bar);
    return GetPixel(dc.Get(), x, y);
  };
  const COLORREF empty = pixel();
  Write(kBar, kBarPositionProperty, 100);
  const COLORREF full = pixel();
  EXPECT_NE(full, empty);
  EXPECT_EQ(full, GetSysColor(COLOR_HIGHLIGHT));
  Write(kBar, kBarPositionProperty, 0);
  EXPECT_EQ(pixel(), empty);
  // The label of page 1 painted itself: its face colour where it has no text.
  HWND label = Control(kLabel);
  {
    const WindowDc dc(label);
    RECT labelClient;
    GetClientRect(label, &labelClient);
    EXPECT_EQ(GetPixel(dc.Get(), labelClient.right - 2, 1), GetSysColor(COLOR_BTNFACE));
  }
  MSG message;
  EXPECT_TRUE(PeekMessageW(&message, form, WM_USER + 7, WM_USER + 7, PM_REMOVE));
}

// A label is a system static, which the system's accessibility objects and
// dialog rules take for text, but painted by the runtime: black text on the
// face colour in the form's font, also after its text changed and while it
// is disabled, where the static would grey the text.
TEST_F(LoadedTestWindow, LabelIsASystemStaticPaintedAsDefined) {
  Write(kContainer, kCurrentPageProperty, 1);
  HWND label = Control(kLabel);
  wchar_t className[16] = L"garbage";
  GetClassNameW(label, className, 16);
  EXPECT_STREQ(className, L"Static");
  const LONG style = GetWindowLongW(label, GWL_STYLE);
  EXPECT_EQ(style & SS_TYPEMASK, SS_LEFT);
  EXPECT_EQ(style & SS_CENTERIMAGE, SS_CENTERIMAGE);
  EXPECT_EQ(SendMessageW(label, WM_GETDLGCODE, 0, 0) & DLGC_STATIC, DLGC_STATIC);
  EXPECT_EQ(reinterpret_cast<HFONT>(SendMessageW(label, WM_GETFONT, 0, 0)), FormFont());

  EXPECT_TRUE(SetWindowTextW(label, L"WMWMWMWM"));
  EnableWindow(label, FALSE);
  RedrawWindow(label, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
  RECT client;
  GetClientRect(label, &client);
  const WindowDc dc(label);
  int darkest = 3 * 255;
  for (int y = 0; y < client.bottom; ++y) {
    for (int x = 0; x < client.right; ++x) {
      const COLORREF pixel = GetPixel(dc.Get(), x, y);
      darkest = std::min(darkest, GetRValue(pixel) + GetGValue(pixel) + GetBValue(pixel));
    }
  }
  EXPECT_EQ(darkest, 0) << "the text is drawn in black";
  EXPECT_EQ(GetPixel(dc.Get(), client.right - 2, 1), GetSysColor(COLOR_BTNFACE));
  EXPECT_EQ(GetPixel(dc.Get(), client.right - 2, client.bottom - 2), GetSysColor(COLOR_BTNFACE));
  wchar_t text[16] = L"garbage";
  GetWindowTextW(label, text, 16);
  EXPECT_STREQ(text, L"WMWMWMWM");
}

// What the system's accessibility objects say of a control named by a
// label: the label's text as it is when asked (the edit box's own object
// answers the rest: its role and its text as value); a control without such
// a label keeps the system's name.
TEST_F(LoadedTestWindow, AControlNamedByALabelIsCalledByTheLabelsText) {
  const ComInitialization com;
  struct Asked {
    std::optional<std::wstring> name, value;
    LONG role = -1;
  };
  auto ask = [](HWND control) {
    Asked asked;
    ComPtr<IAccessible> object;
    if (FAILED(
            AccessibleObjectFromWindow(control, OBJID_CLIENT, IID_IAccessible, object.PutVoid())) ||
        !object)
      return asked;
    VARIANT self{};
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    // A text the object gives, owned from the moment it is written over the
    // garbage the slot starts with.
    auto text = [&](auto getter) -> std::optional<std::wstring> {
      BSTR raw = reinterpret_cast<BSTR>(0x1);
      if (getter(&raw) != S_OK || raw == nullptr)
        return std::nullopt;
      OwnedBstr owned;
      owned.Reset(raw);
      return std::wstring(raw, SysStringLen(raw));
    };
    asked.name = text([&](BSTR* out) { return object->get_accName(self, out); });
    asked.value = text([&](BSTR* out) { return object->get_accValue(self, out); });
    OwnedVariant role;
    if (object->get_accRole(self, role.Put()) == S_OK && role.Value().vt == VT_I4)
      asked.role = role.Value().lVal;
    return asked;
  };
  HWND edit = Control(kEdit);
  SetWindowTextW(edit, L"C:\\\x5B89");
  Asked asked = ask(edit);
  EXPECT_EQ(asked.name, std::wstring(L"label"));
  EXPECT_EQ(asked.value, std::wstring(L"C:\\\x5B89"));
  EXPECT_EQ(asked.role, ROLE_SYSTEM_TEXT);
  SetWindowTextW(Control(kLabel), L"\x5B89\x88C5\x8DEF\x5F84");
  EXPECT_EQ(ask(edit).name, std::wstring(L"\x5B89\x88C5\x8DEF\x5F84"));
  EXPECT_EQ(ask(Control(kButtonA)).name, std::wstring(L"A"));
}

TEST_F(LoadedTestWindow, EditTextIsExchangedWholeInGbk) {
  const AnsiText cases[] = {
      "C:\\Program Files\\Norvane",
      "D:\\\xB0\xB2\xD7\xB0\\\xB2\xE2\xCA\xD4",  // D:\安装\测试
      "   ",
      std::string(600, 'x'),  // far wider than the box
      "",
  };
  for (const AnsiText& text : cases) {
    WriteTextProperty(kTestWindowId, kEdit, kEditTextProperty, text);
    EXPECT_EQ(ReadTextProperty(kTestWindowId, kEdit, kEditTextProperty), text);
  }
  // Typed text is read as well.
  SendMessageW(Control(kEdit), WM_CHAR, L'Q', 0);
  SendMessageW(Control(kEdit), WM_CHAR, 0x5434, 0);  // 吴
  EXPECT_EQ(ReadTextProperty(kTestWindowId, kEdit, kEditTextProperty), "Q\xCE\xE2");
  // The box is read in UTF-16 and converted with code page 936: a character
  // GBK cannot hold is "?", never a best-fit look-alike (Ā is not ā, A8 A1).
  SetWindowTextW(Control(kEdit), L"C:\\\x0100\x5B89");
  EXPECT_EQ(ReadTextProperty(kTestWindowId, kEdit, kEditTextProperty), "C:\\?\xB0\xB2");
  WriteTextProperty(kTestWindowId, kEdit, kEditTextProperty, "\x81\x5C");
  wchar_t shown[8] = {};
  GetWindowTextW(Control(kEdit), shown, 8);
  EXPECT_EQ(std::wstring(shown), L"\x4E57");  // 乗
}

TEST_F(LoadedTestWindow, CommonPropertiesReadAndWrite) {
  Write(kButtonA, kLeftProperty, 25);
  Write(kButtonA, kHeightProperty, 30);
  EXPECT_EQ(Read(kButtonA, kLeftProperty), 25);
  EXPECT_EQ(Read(kButtonA, kTopProperty), 10);
  EXPECT_EQ(Read(kButtonA, kHeightProperty), 30);
  EXPECT_EQ(Read(kButtonD, kDisabledProperty), 1);
  Write(kButtonD, kDisabledProperty, 0);
  EXPECT_TRUE(IsWindowEnabled(Control(kButtonD)));
  EXPECT_EQ(ReadTextProperty(kTestWindowId, kButtonA, kTagProperty), "");
  WriteTextProperty(kTestWindowId, kButtonA, kTagProperty, "tag");
  EXPECT_EQ(ReadTextProperty(kTestWindowId, kButtonA, kTagProperty), "tag");
  Write(kButtonA, kCursorProperty, 5);
  EXPECT_EQ(Read(kButtonA, kCursorProperty), 5);
}

TEST_F(LoadedTestWindow, ClickReachesTheBoundHandlerOnly) {
  SendMessageW(Control(kButtonA), BM_CLICK, 0, 0);
  EXPECT_EQ(HandlerLog().clicks, 1);
  SendMessageW(Control(kButtonC), BM_CLICK, 0, 0);  // not bound
  EXPECT_EQ(HandlerLog().clicks, 1);
}

// A page write leaves the focus on a button it hides; the space bar still
// reaches that button, and a button of a page that is not current must not
// be pressed that way.
TEST_F(LoadedTestWindow, SpaceOnAFocusedButtonClicksOnlyWhileItsPageShows) {
  auto pressSpace = [] {
    HWND focus = GetFocus();
    SendMessageW(focus, WM_KEYDOWN, VK_SPACE, 0x00390001);
    SendMessageW(focus, WM_KEYUP, VK_SPACE, 0xC0390001);
  };
  struct Case {
    std::int32_t page;
    int clicks;
  };
  const Case cases[] = {{0, 1}, {1, 0}, {0, 1}};
  SetFocus(Control(kButtonA));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.page);
    Write(kContainer, kCurrentPageProperty, c.page);
    ASSERT_EQ(GetFocus(), Control(kButtonA));
    HandlerLog().clicks = 0;
    pressSpace();
    EXPECT_EQ(HandlerLog().clicks, c.clicks);
  }
}

TEST_F(LoadedTestWindow, TabMovesTheFocusInPickOrderAndShiftTabBack) {
  auto pressTab = [](bool shift) {
    BYTE keys[256] = {};
    GetKeyboardState(keys);
    keys[VK_SHIFT] = shift ? 0x80 : 0;
    SetKeyboardState(keys);
    MSG message{GetFocus(), WM_KEYDOWN, VK_TAB, 0x000F0001, 0, {0, 0}};
    EXPECT_TRUE(RouteKeyboardMessage(message));
    keys[VK_SHIFT] = 0;
    SetKeyboardState(keys);
  };
  ASSERT_EQ(GetFocus(), Control(kButtonC));
  // Tab order 0 before 1, later definitions first; D is disabled, page 1 hidden.
  const std::pair<bool, std::uint32_t> steps[] = {
      {false, kEdit}, {false, kButtonA}, {false, kButtonC}, {true, kButtonA}, {true, kEdit}};
  for (const auto& [shift, expected] : steps) {
    pressTab(shift);
    EXPECT_EQ(GetFocus(), Control(expected)) << std::hex << expected;
  }
  MSG other{GetFocus(), WM_KEYDOWN, VK_ESCAPE, 0x00010001, 0, {0, 0}};
  EXPECT_FALSE(RouteKeyboardMessage(other));
}

TEST_F(LoadedTestWindow, GivesTheFocusBackAfterDeactivation) {
  SetFocus(Control(kEdit));
  HWND other = CreateWindowExW(0, L"STATIC", L"other", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 100,
                               100, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(other, nullptr);
  SetActiveWindow(other);
  PumpPendingMessages();
  EXPECT_EQ(GetActiveWindow(), other);
  SetActiveWindow(form);
  PumpPendingMessages();
  EXPECT_EQ(GetFocus(), Control(kEdit));
  DestroyWindow(other);
}

// The remembered control gets the focus back only while it is shown and
// enabled: a button that its page no longer shows must not take keyboard
// input, so the pick is made again.
TEST_F(LoadedTestWindow, PicksAgainWhenTheRememberedControlCannotTakeTheFocus) {
  HWND other = CreateWindowExW(0, L"STATIC", L"other", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 100,
                               100, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(other, nullptr);
  struct Case {
    std::uint32_t focused;
    std::int32_t page;
    std::uint32_t disabled;  // 0: none
    std::uint32_t expected;
  };
  const Case cases[] = {
      {kButtonA, 1, 0, kButtonE},      // hidden by the page write
      {kButtonC, 0, kButtonC, kEdit},  // disabled by property 6
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.focused);
    SetFocus(Control(c.focused));
    SetActiveWindow(other);
    PumpPendingMessages();
    Write(kContainer, kCurrentPageProperty, c.page);
    if (c.disabled != 0)
      Write(c.disabled, kDisabledProperty, 1);
    SetActiveWindow(form);
    PumpPendingMessages();
    EXPECT_EQ(GetFocus(), Control(c.expected));
  }
  DestroyWindow(other);
}

TEST_F(LoadedTestWindow, LoadingAgainGivesTheSameWindowAndWrongNamesNone) {
  EXPECT_EQ(LoadWindow(kTestWindowId, kTestWindowComponentId), form);
  EXPECT_EQ(LoadWindow(kTestWindowId, kTestWindowComponentId + 1), nullptr);
  DestroyWindow(form);
  EXPECT_EQ(LoadedWindowHandle(kTestWindowId), nullptr);
  EXPECT_EQ(LoadWindow(kTestWindowId, kTestWindowComponentId + 1), nullptr);
  EXPECT_EQ(LoadWindow(0x999, kTestWindowComponentId), nullptr);
}

// The session's end query as Windows sends it, from another thread, while
// this one only looks at its queue (PeekMessage with PM_NOREMOVE, as the
// extraction's queue look does); the answer, or 0xCC when none came.
LRESULT SessionEndAnswer(HWND window) {
  std::atomic<bool> answered = false;
  DWORD_PTR answer = 0xCC;
  std::thread asker([&] {
    SendMessageTimeoutW(window, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF, SMTO_NORMAL, 5000,
                        &answer);
    answered = true;
  });
  for (DWORD start = GetTickCount(); !answered && GetTickCount() - start < 10000; Sleep(1)) {
    MSG message;
    PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE);
  }
  asker.join();
  return static_cast<LRESULT>(answer);
}

// "正在安装 Norvane"
constexpr char kReason[] = "\xD5\xFD\xD4\xDA\xB0\xB2\xD7\xB0 Norvane";

TEST_F(LoadedTestWindow, RefusesTheSessionsEndOnlyWhileARefusalLives) {
  const HWND hidden = Runtime().hiddenWindow;
  ASSERT_NE(hidden, nullptr);
  for (const HWND window : {form, hidden})
    EXPECT_EQ(SessionEndAnswer(window), TRUE);
  {
    const SessionEndRefusal outer(kReason);
    for (const HWND window : {form, hidden})
      EXPECT_EQ(SessionEndAnswer(window), FALSE);
    {
      const SessionEndRefusal inner(kReason);
      EXPECT_EQ(SessionEndAnswer(form), FALSE);
    }
    EXPECT_EQ(SessionEndAnswer(form), FALSE) << "an inner refusal ended the outer one";
  }
  for (const HWND window : {form, hidden})
    EXPECT_EQ(SessionEndAnswer(window), TRUE);
}

}  // namespace
