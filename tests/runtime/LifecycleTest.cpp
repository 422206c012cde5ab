// How a program using the runtime ends: each case runs this test executable
// again in a child role (picked before main by the command line) and looks
// at the exit code and what the child showed.
#include <windows.h>

#include <string>

#include <gtest/gtest.h>

#include "runtime/ControlProperties.h"
#include "runtime/FormRuntime.h"
#include "runtime/internal/WindowClasses.h"
#include "tests/runtime/ChildProcess.h"
#include "tests/runtime/RefusingAllocator.h"
#include "tests/runtime/TestComponent.h"
#include "tests/runtime/TestWindow.h"

namespace {

// Exit codes the roles use to tell what they saw.
constexpr DWORD kLoopEndedBase = 10;   // + the loop's answer; +100 if the kind was not told
constexpr DWORD kClosedByEscape = 50;  // added when Esc ended the loop
constexpr DWORD kNoWindowLoop = 20;
constexpr DWORD kDirectoryIsModuleFolder = 30;
constexpr DWORD kDirectoryElsewhere = 31;
constexpr DWORD kWindowMade = 32;      // the windowless start made a window on the thread
constexpr DWORD kFailedLoadBase = 40;  // + 1 answered a window, 2 quit posted, 4 not refused,
                                       //   8 a window left loaded

// Makes the form's creation fail after its first messages: each new form is
// subclassed as it is created, and its WM_CREATE answers -1.
WNDPROC formProcedure = nullptr;
int refusedCreations = 0;

LRESULT CALLBACK RefuseCreation(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CREATE) {
    ++refusedCreations;
    return -1;
  }
  return CallWindowProcW(formProcedure, handle, message, wParam, lParam);
}

LRESULT CALLBACK SubclassNewForms(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HCBT_CREATEWND) {
    auto handle = reinterpret_cast<HWND>(wParam);
    wchar_t name[64] = {};
    GetClassNameW(handle, name, 64);
    if (std::wstring(name) == kFormClassName) {
      formProcedure = reinterpret_cast<WNDPROC>(
          SetWindowLongPtrW(handle, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&RefuseCreation)));
    }
  }
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

// Makes the creation of the form's push buttons fail (not the fatal box's):
// a CBT hook that answers nonzero to HCBT_CREATEWND refuses the window.
LRESULT CALLBACK RefuseButtons(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HCBT_CREATEWND) {
    auto* creation = reinterpret_cast<CBT_CREATEWNDW*>(lParam);
    const wchar_t* className = creation->lpcs->lpszClass;
    wchar_t parentClass[64] = {};
    GetClassNameW(creation->lpcs->hwndParent, parentClass, 64);
    if (std::wstring(parentClass) == kFormClassName &&
        HIWORD(reinterpret_cast<UINT_PTR>(className)) != 0 &&
        CompareStringW(LOCALE_INVARIANT, NORM_IGNORECASE, className, -1, L"Button", -1) ==
            CSTR_EQUAL) {
      return 1;
    }
  }
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

void CloseOnFirstIdle() {
  SetIdleRoutine(nullptr);
  PostMessageW(LoadedWindowHandle(kTestWindowId), WM_CLOSE, 0, 0);
}

void ClickOnFirstIdle() {
  SetIdleRoutine(nullptr);
  SendMessageW(ControlHandle(kTestWindowId, kButtonA), BM_CLICK, 0, 0);
}

bool escapeSurvived = false;

void CloseAfterEscape() {
  escapeSurvived = LoadedWindowHandle(kTestWindowId) != nullptr;
  CloseOnFirstIdle();
}

// Esc in the edit box and on the window itself, as the keyboard sends it.
void EscapeOnFirstIdle() {
  SetIdleRoutine(CloseAfterEscape);
  HWND edit = ControlHandle(kTestWindowId, kEdit);
  SetFocus(edit);
  for (HWND target : {edit, LoadedWindowHandle(kTestWindowId)}) {
    PostMessageW(target, WM_KEYDOWN, VK_ESCAPE, 0x00010001);
    PostMessageW(target, WM_CHAR, VK_ESCAPE, 0x00010001);
    PostMessageW(target, WM_KEYUP, VK_ESCAPE, 0xC0010001);
  }
}

BOOL CALLBACK NoteWindow(HWND, LPARAM found) {
  *reinterpret_cast<bool*>(found) = true;
  return FALSE;
}

int RunChildRoleIfRequested() {
  if (ChildRoleRequested(L"fatal-unloaded")) {
    EnsureTestRuntime();
    ReadIntegerProperty(kTestWindowId, kButtonA, kLeftProperty);
    ExitProcess(0);
  }
  if (ChildRoleRequested(L"fatal-no-property")) {
    EnsureTestRuntime();
    LoadWindow(kTestWindowId, kTestWindowComponentId);
    WriteIntegerProperty(kTestWindowId, kButtonA, kBarPositionProperty, 1);
    ExitProcess(0);
  }
  if (ChildRoleRequested(L"end-program")) {
    EnsureTestRuntime();
    HandlerLog().endProgramOnClick = true;
    LoadWindow(kTestWindowId, kTestWindowComponentId);
    SetIdleRoutine(ClickOnFirstIdle);
    RunMessageLoop();
    ExitProcess(0);
  }
  if (ChildRoleRequested(L"fatal-after-quit")) {
    EnsureTestRuntime();
    HandlerLog().closeThenTouchOnClick = true;
    LoadWindow(kTestWindowId, kTestWindowComponentId);
    SetIdleRoutine(ClickOnFirstIdle);
    RunMessageLoop();
    ExitProcess(0);
  }
  if (ChildRoleRequested(L"fatal-out-of-memory")) {
    EnsureTestRuntime();
    LoadWindow(kTestWindowId, kTestWindowComponentId);
    RefuseAllAllocations();
    volatile char* memory = new char[64];
    memory[0] = 1;
    ExitProcess(0);
  }
  if (ChildRoleRequested(L"fatal-unregistered-kind")) {
    EnsureTestRuntime();
    LoadWindow(kUnregisteredKindWindowId, kUnregisteredKindWindowComponentId);
    ExitProcess(0);
  }
  if (ChildRoleRequested(L"fatal-refused-control")) {
    EnsureTestRuntime();
    SetWindowsHookExW(WH_CBT, RefuseButtons, nullptr, GetCurrentThreadId());
    LoadWindow(kTestWindowId, kTestWindowComponentId);
    ExitProcess(0);
  }
  bool escape = ChildRoleRequested(L"escape-then-close");
  if (escape || ChildRoleRequested(L"close-last")) {
    EnsureTestRuntime();
    LoadWindow(kTestWindowId, kTestWindowComponentId);
    SetIdleRoutine(escape ? EscapeOnFirstIdle : CloseOnFirstIdle);
    int answer = RunMessageLoop();
    ShutDownRuntime();
    bool told = !TestLog().libraryCodes.empty() && TestLog().libraryCodes.back() == 2;
    bool closedEarly = escape && !escapeSurvived;
    ExitProcess(kLoopEndedBase + static_cast<DWORD>(answer) + (told ? 0 : 100) +
                (closedEarly ? kClosedByEscape : 0));
  }
  if (ChildRoleRequested(L"failed-load")) {
    EnsureTestRuntime();
    RunMessageLoop();  // no window yet: returns at once, the loop counts as started
    HHOOK hook = SetWindowsHookExW(WH_CBT, SubclassNewForms, nullptr, GetCurrentThreadId());
    HWND failed = LoadWindow(kTestWindowId, kTestWindowComponentId);
    UnhookWindowsHookEx(hook);
    MSG message;
    bool quitPosted = PeekMessageW(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE) != FALSE;
    ExitProcess(kFailedLoadBase + (failed != nullptr ? 1 : 0) + (quitPosted ? 2 : 0) +
                (refusedCreations != 1 ? 4 : 0) +
                (LoadedWindowHandle(kTestWindowId) != nullptr ? 8 : 0));
  }
  if (ChildRoleRequested(L"no-window")) {
    EnsureTestRuntime();
    ExitProcess(kNoWindowLoop + static_cast<DWORD>(RunMessageLoop()));
  }
  if (ChildRoleRequested(L"windowless-out-of-memory")) {
    InitializeWindowlessRuntime();
    RefuseAllAllocations();
    volatile char* memory = new char[64];
    memory[0] = 1;
    ExitProcess(0);
  }
  const bool windowless = ChildRoleRequested(L"windowless-directory");
  if (windowless || ChildRoleRequested(L"directory")) {
    if (windowless) {
      InitializeWindowlessRuntime();
      bool madeWindow = false;
      EnumThreadWindows(GetCurrentThreadId(), NoteWindow, reinterpret_cast<LPARAM>(&madeWindow));
      if (madeWindow)
        ExitProcess(kWindowMade);
    } else {
      EnsureTestRuntime();
    }
    wchar_t current[MAX_PATH] = {};
    GetCurrentDirectoryW(MAX_PATH, current);
    std::wstring expected = FolderOf(ThisExecutablePath());
    ExitProcess(std::wstring(current) == expected ? kDirectoryIsModuleFolder : kDirectoryElsewhere);
  }
  return 0;
}

// Runs before main, so a child never reaches the test runner.
const int kChildRole = RunChildRoleIfRequested();

std::wstring ChildCommand(const wchar_t* role) {
  return L"\"" + ThisExecutablePath() + L"\" --child-role=" + role;
}

TEST(Lifecycle, ClosingTheLastWindowEndsTheLoopWithZeroAndShutsDown) {
  ChildRun run = RunChild(ChildCommand(L"close-last"), L"");
  ASSERT_TRUE(run.finished);
  EXPECT_EQ(run.exitCode, kLoopEndedBase + 0);
}

TEST(Lifecycle, EscapeDoesNotCloseTheWindow) {
  // Esc first, then at the next idle a close; Esc ending the loop adds 50.
  ChildRun run = RunChild(ChildCommand(L"escape-then-close"), L"");
  ASSERT_TRUE(run.finished);
  EXPECT_EQ(run.exitCode, kLoopEndedBase + 0);
}

TEST(Lifecycle, LoopWithoutAWindowReturnsAtOnce) {
  ChildRun run = RunChild(ChildCommand(L"no-window"), L"");
  ASSERT_TRUE(run.finished);
  EXPECT_EQ(run.exitCode, kNoWindowLoop);
}

// A form destroyed inside its own creation was never loaded: the load
// answers null, nothing counts as the last loaded window going, and the
// record is freed once.
TEST(Lifecycle, ALoadThatFailsInsideCreationLeavesNothingBehind) {
  ChildRun run = RunChild(ChildCommand(L"failed-load"), L"");
  ASSERT_TRUE(run.finished);
  EXPECT_EQ(run.exitCode, kFailedLoadBase);
}

TEST(Lifecycle, EndProgramFromAHandlerEndsWithItsCode) {
  ChildRun run = RunChild(ChildCommand(L"end-program"), L"");
  ASSERT_TRUE(run.finished);
  EXPECT_EQ(run.exitCode, 3u);
}

// Both start-ups; the one without windows makes none.
TEST(Lifecycle, CurrentDirectoryIsTheExecutablesFolder) {
  char root[MAX_PATH] = {};
  GetWindowsDirectoryA(root, MAX_PATH);
  std::wstring elsewhere(root, root + 3);  // the drive's root
  for (const wchar_t* role : {L"directory", L"windowless-directory"}) {
    SCOPED_TRACE(testing::Message() << role);
    ChildRun run = RunChild(ChildCommand(role), elsewhere);
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, kDirectoryIsModuleFolder);
  }
}

TEST(Lifecycle, FatalErrorsShowTheRuntimesBoxAndEndWithMinusOne) {
  struct Case {
    const wchar_t* role;
    const wchar_t* message;
  };
  const Case cases[] = {
      {L"fatal-unloaded", L"\x7A97\x53E3\x672A\x52A0\x8F7D"},     // 窗口未加载
      {L"fatal-no-property", L"\x5C5E\x6027\x4E0D\x53EF\x7528"},  // 属性不可用
      // A control that cannot be made fails the load instead of leaving a
      // window without it: a kind nobody registered, a class that refuses.
      {L"fatal-unregistered-kind", L"\x63A7\x4EF6\x65E0\x6CD5\x521B\x5EFA"},  // 控件无法创建
      {L"fatal-refused-control", L"\x63A7\x4EF6\x65E0\x6CD5\x521B\x5EFA"},
      // The last window closed inside a handler posts the quit message
      // before the handler touches the window: the box must still wait for
      // the user instead of closing at once.
      {L"fatal-after-quit", L"\x7A97\x53E3\x672A\x52A0\x8F7D"},
      // Memory exhausted: the box is shown although nothing can be allocated
      // any more.
      {L"fatal-out-of-memory", L"\x5185\x5B58\x4E0D\x8DB3"},  // 内存不足
      // Also when the runtime started without windows (an unattended run).
      {L"windowless-out-of-memory", L"\x5185\x5B58\x4E0D\x8DB3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.role);
    std::wstring texts;
    bool stillShownLater = false;
    ChildRun run = RunChild(ChildCommand(c.role), L"", [&](DWORD processId) {
      HWND box = WaitForProcessWindow(processId, L"#32770", L"");
      ASSERT_NE(box, nullptr);
      texts = TextsOfWindow(box);
      Sleep(300);
      stillShownLater = IsWindow(box) && IsWindowVisible(box);
      PostMessageW(box, WM_COMMAND, IDOK, 0);
    });
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, static_cast<DWORD>(-1));
    EXPECT_TRUE(stillShownLater) << "the box closed by itself";
    EXPECT_NE(texts.find(L"\x8FD0\x884C\x65F6\x9519\x8BEF"), std::wstring::npos) << "caption";
    EXPECT_NE(texts.find(c.message), std::wstring::npos);
  }
}

}  // namespace
