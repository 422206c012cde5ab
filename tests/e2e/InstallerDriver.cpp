/*
 * Runs the installer as a separate process and works its windows from outside, through posted
 * clicks and keys, sent queries with a time limit, and pixels copied from the screen. A start
 * keeps the process and thread handles and the process id. The id then finds dialogs, while the
 * main window, stored only by the start that waits for it, is the root under which the path box,
 * bar and buttons are looked up afresh on every call. Since posted input returns before it is
 * handled, callers press first and then wait for a page, a box or the exit. Free functions beside
 * the class save pictures, follow a shortcut to its program and wait for processes to end.
 */
#include "tests/e2e/InstallerDriver.h"

#include <commctrl.h>
#include <tlhelp32.h>
#include <shellapi.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>

#include "win/FolderListing.h"
#include "win/GdiScopes.h"

namespace e2e {

namespace {

constexpr DWORD kPollMilliseconds = 20;
// The system's window class for dialogs. Message boxes bear it, but so do other standard dialogs,
// so a match alone does not prove a message box.
constexpr wchar_t kDialogClass[] = L"#32770";

// Tests the condition before looking at the clock, so even a wait of 0 tests it once. The time the
// condition itself takes is counted but not cut short. The unsigned subtraction stays right when
// GetTickCount wraps to 0.
bool WaitUntil(const std::function<bool()>& condition, DWORD waitMilliseconds) {
  const DWORD start = GetTickCount();
  for (;;) {
    if (condition())
      return true;
    if (GetTickCount() - start >= waitMilliseconds)
      return false;
    Sleep(kPollMilliseconds);
  }
}

std::wstring ClassOf(HWND window) {
  wchar_t name[128] = {};
  GetClassNameW(window, name, 128);
  return name;
}

// GetWindowTextW of another process's window reads the text the system
// keeps, without a message to that process.
std::wstring TextOf(HWND window) {
  // Room for 1023 units and the terminator; a longer text comes back cut to that length.
  wchar_t text[1024] = {};
  GetWindowTextW(window, text, 1024);
  return text;
}

// Window class names ignore case, so "EDIT" and "Edit" must match. The invariant locale keeps the
// answer the same under every code page the tests run in.
bool SameClass(const std::wstring& a, const wchar_t* b) {
  return CompareStringW(LOCALE_INVARIANT, NORM_IGNORECASE, a.c_str(), -1, b, -1) == CSTR_EQUAL;
}

BOOL CALLBACK CollectChild(HWND child, LPARAM parameter) {
  reinterpret_cast<std::vector<HWND>*>(parameter)->push_back(child);
  return TRUE;
}

// EnumChildWindows also descends into children of children, which is how controls inside the page
// container are found from the main window. The handles are a snapshot and may be gone by the time
// they are used.
std::vector<HWND> Descendants(HWND window) {
  std::vector<HWND> found;
  EnumChildWindows(window, CollectChild, reinterpret_cast<LPARAM>(&found));
  return found;
}

// Carries the filters into the EnumWindows callback and the match back out; found stays null when
// no window passes.
struct TopLevelSearch {
  DWORD processId;
  const wchar_t* className;     // null: any
  const wchar_t* exactCaption;  // null: any
  bool visibleOnly;
  HWND found;
};

// Returning TRUE goes on to the next window and FALSE ends the enumeration at the first match.
// EnumWindows then returns FALSE as well, so the result has to be read from found and not from its
// return value.
BOOL CALLBACK MatchTopLevel(HWND window, LPARAM parameter) {
  auto* search = reinterpret_cast<TopLevelSearch*>(parameter);
  DWORD owner = 0;
  GetWindowThreadProcessId(window, &owner);
  if (owner != search->processId || (search->visibleOnly && !IsWindowVisible(window)))
    return TRUE;
  // An exact comparison, unlike SameClass: a caller must give the class name in its registered
  // case.
  if (search->className != nullptr && ClassOf(window) != search->className)
    return TRUE;
  if (search->exactCaption != nullptr && TextOf(window) != search->exactCaption)
    return TRUE;
  search->found = window;
  return FALSE;
}

// A top-down 32-bit image: what a DIB section holds.
struct Pixels {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> values;  // 0x00RRGGBB, row after row
};

// Copies a rectangle of the screen (what X shows, every window's drawing
// composed) into memory.
Pixels CaptureScreen(const RECT& area) {
  Pixels pixels;
  pixels.width = area.right - area.left;
  pixels.height = area.bottom - area.top;
  // An empty or inverted rectangle yields no pixels; callers take empty values as a failed
  // capture.
  if (pixels.width <= 0 || pixels.height <= 0)
    return Pixels{};
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = pixels.width;
  // A negative height asks for a top-down bitmap, so the first value in memory is the top left
  // pixel and the index is y * width + x.
  info.bmiHeader.biHeight = -pixels.height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  WindowDc screen(nullptr);
  MemoryDc memory(nullptr);
  GdiObject<HBITMAP> bitmap(
      CreateDIBSection(screen.Get(), &info, DIB_RGB_COLORS, &bits, nullptr, 0));
  if (!screen || memory.Get() == nullptr || bitmap.Get() == nullptr)
    return Pixels{};
  {
    // The inner scope takes the bitmap out of the memory DC again before the bitmap and the DC are
    // destroyed.
    SelectedObject selected(memory.Get(), bitmap.Get());
    if (!BitBlt(memory.Get(), 0, 0, pixels.width, pixels.height, screen.Get(), area.left, area.top,
                SRCCOPY)) {
      return Pixels{};
    }
    // GDI may batch its drawing. Without the flush the bits could be read before the copy has
    // reached them.
    GdiFlush();
  }
  const auto* values = static_cast<const std::uint32_t*>(bits);
  // The bits belong to the DIB section and go with it, so they are copied out here. Rows of 32-bit
  // pixels need no padding, which makes the whole image one run of width * height values.
  pixels.values.assign(values, values + pixels.width * pixels.height);
  // The fourth byte carries no colour and may hold anything; cleared, two pixels compare equal
  // exactly when their colours do.
  for (std::uint32_t& value : pixels.values)
    value &= 0x00FFFFFF;
  return pixels;
}

// The icon drawn over a solid background, as DrawIconEx draws it for a
// static control of that size.
Pixels RenderIcon(HICON icon, int width, int height, COLORREF background) {
  Pixels pixels;
  pixels.width = width;
  pixels.height = height;
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  MemoryDc memory(nullptr);
  GdiObject<HBITMAP> bitmap(
      CreateDIBSection(memory.Get(), &info, DIB_RGB_COLORS, &bits, nullptr, 0));
  if (memory.Get() == nullptr || bitmap.Get() == nullptr)
    return Pixels{};
  {
    SelectedObject selected(memory.Get(), bitmap.Get());
    GdiObject<HBRUSH> brush(CreateSolidBrush(background));
    RECT all{0, 0, width, height};
    FillRect(memory.Get(), &all, brush.Get());
    // With no size given and no DI_DEFAULTSIZE the icon is drawn at its own size. Where the
    // control is larger, the rest stays background and so never counts as opaque in IconMatch.
    DrawIconEx(memory.Get(), 0, 0, icon, 0, 0, 0, nullptr, DI_NORMAL);
    GdiFlush();
  }
  const auto* values = static_cast<const std::uint32_t*>(bits);
  pixels.values.assign(values, values + width * height);
  for (std::uint32_t& value : pixels.values)
    value &= 0x00FFFFFF;
  return pixels;
}

// Compares blue, green and red separately, each allowed to differ by up to 24: 0x80 against 0x98
// is still near, 0x80 against 0x99 is not.
bool Near(std::uint32_t a, std::uint32_t b) {
  for (int shift = 0; shift < 24; shift += 8) {
    const int difference =
        static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
    if (std::abs(difference) > 24)
      return false;
  }
  return true;
}

// The share of the icon's opaque pixels (those that come out the same over
// black and over white) that the screen shows in the same colour.
double IconMatch(const Pixels& screen, HICON icon) {
  const Pixels overBlack = RenderIcon(icon, screen.width, screen.height, RGB(0, 0, 0));
  const Pixels overWhite = RenderIcon(icon, screen.width, screen.height, RGB(255, 255, 255));
  // A failed rendering has no values, so its size differs from the screen's; this also keeps the
  // loop below inside all three arrays.
  if (overBlack.values.size() != screen.values.size() ||
      overWhite.values.size() != screen.values.size()) {
    return 0.0;
  }
  std::size_t opaque = 0, matching = 0;
  for (std::size_t i = 0; i < screen.values.size(); ++i) {
    // A transparent pixel comes out 0x000000 over black and 0xFFFFFF over white, and a
    // half-transparent one differs too. The dialog's background would show through both, so
    // neither says anything about the icon.
    if (overBlack.values[i] != overWhite.values[i])
      continue;
    ++opaque;
    if (Near(overBlack.values[i], screen.values[i]))
      ++matching;
  }
  // No opaque pixel at all counts as no match, which also avoids dividing by zero.
  return opaque == 0 ? 0.0 : static_cast<double>(matching) / static_cast<double>(opaque);
}

// The icon static's client area as the screen shows it, against the four
// system icons the box can carry.
BoxIcon IdentifyIcon(HWND iconStatic) {
  // A client rectangle starts at 0,0, so its right and bottom are the width and height added to
  // the screen corner below.
  RECT client{};
  GetClientRect(iconStatic, &client);
  POINT corner{0, 0};
  ClientToScreen(iconStatic, &corner);
  const RECT onScreen{corner.x, corner.y, corner.x + client.right, corner.y + client.bottom};
  const Pixels screen = CaptureScreen(onScreen);
  if (screen.values.empty())
    return BoxIcon::kUnknown;
  const std::pair<BoxIcon, LPCWSTR> candidates[] = {
      {BoxIcon::kInformation, MAKEINTRESOURCEW(32516)},  // IDI_INFORMATION
      {BoxIcon::kWarning, MAKEINTRESOURCEW(32515)},      // IDI_WARNING
      {BoxIcon::kError, MAKEINTRESOURCEW(32513)},        // IDI_ERROR
      {BoxIcon::kQuestion, MAKEINTRESOURCEW(32514)},     // IDI_QUESTION
  };
  BoxIcon best = BoxIcon::kUnknown;
  // A candidate must beat 90 percent, then every better one before it: with 1000 opaque pixels,
  // 901 matching suffice and 900 do not. Below that the answer is kUnknown, which
  // WaitForMessageBox takes as a reason to read again.
  double bestMatch = 0.9;
  for (const auto& [kind, name] : candidates) {
    // System icons loaded without a module are shared, so they are not destroyed here.
    HICON icon = LoadIconW(nullptr, name);
    if (icon == nullptr)
      continue;
    const double match = IconMatch(screen, icon);
    if (match > bestMatch) {
      bestMatch = match;
      best = kind;
    }
  }
  return best;
}

// The static types are numbers in the low style bits and not separate flags, so they are masked
// out and compared whole.
bool IsIconStatic(HWND window) {
  return SameClass(ClassOf(window), L"Static") &&
         (GetWindowLongW(window, GWL_STYLE) & SS_TYPEMASK) == SS_ICON;
}

MessageBoxView ReadMessageBox(HWND box) {
  MessageBoxView view;
  view.handle = box;
  view.caption = TextOf(box);
  for (HWND child : Descendants(box)) {
    const std::wstring className = ClassOf(child);
    // The icon is itself a Static, so it has to be tested before the text branch.
    if (IsIconStatic(child)) {
      view.icon = IdentifyIcon(child);
    } else if (SameClass(className, L"Static")) {
      // The texts of several statics are joined in enumeration order with nothing between them.
      const std::wstring text = TextOf(child);
      if (!text.empty())
        view.text += text;
    } else if (SameClass(className, L"Button") && IsWindowVisible(child)) {
      // Only visible buttons are listed, in enumeration order, so the count is what a person would
      // see.
      view.buttons.push_back(TextOf(child));
    }
  }
  return view;
}

}  // namespace

const char* BoxIconName(BoxIcon icon) {
  switch (icon) {
    case BoxIcon::kInformation:
      return "information";
    case BoxIcon::kWarning:
      return "warning";
    case BoxIcon::kError:
      return "error";
    case BoxIcon::kQuestion:
      return "question";
    default:
      return "unknown";
  }
}

// A case that fails midway leaves its installer running. It is ended here, and the wait matters
// because TerminateProcess returns before the process is gone, and until then its files can stay
// in use.
InstallerDriver::~InstallerDriver() {
  if (process && WaitForSingleObject(process.Get(), 0) == WAIT_TIMEOUT) {
    TerminateProcess(process.Get(), 1);
    WaitForSingleObject(process.Get(), 10000);
  }
}

bool InstallerDriver::Start(const Launch& launch, DWORD waitMilliseconds) {
  return StartWithArguments(launch, {}, waitMilliseconds);
}

bool InstallerDriver::StartWithArguments(const Launch& launch, const std::wstring& arguments,
                                         DWORD waitMilliseconds) {
  std::wstring commandLine = L"\"" + launch.executable + L"\"";
  if (!arguments.empty())
    commandLine += L" " + arguments;
  if (!StartProcess(launch.executable.c_str(), commandLine, launch))
    return false;
  // The result of the wait is not needed, since window itself tells whether it was found. The wait
  // for an answer afterwards has the full limit again, so a start can take up to twice
  // waitMilliseconds.
  WaitUntil(
      [&] {
        window = FindProcessWindow(processId, nullptr, kInstallerCaption, true);
        return window != nullptr;
      },
      waitMilliseconds);
  return window != nullptr && Responsive(waitMilliseconds);
}

// Without an application name the system takes the program from the first word of the line, as it
// would for a typed command, so a path with spaces must be quoted. No main window is awaited or
// stored: this is for runs that show a box instead.
bool InstallerDriver::StartCommandLine(const std::wstring& commandLine, const Launch& launch) {
  return StartProcess(nullptr, commandLine, launch);
}

// The command line is taken by value because CreateProcessW may write into the buffer it is given.
bool InstallerDriver::StartProcess(const wchar_t* applicationName, std::wstring commandLine,
                                   const Launch& launch) {
  std::wstring environment;
  // With no settings the block stays empty and null is passed below, so the child inherits this
  // process's environment.
  if (!launch.environment.empty())
    environment = EnvironmentBlockWith(launch.environment);
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION created{};
  if (!CreateProcessW(applicationName, commandLine.data(), nullptr, nullptr, FALSE,
                      CREATE_UNICODE_ENVIRONMENT,
                      environment.empty() ? nullptr : environment.data(),
                      launch.workingDirectory.empty() ? nullptr : launch.workingDirectory.c_str(),
                      &startup, &created)) {
    return false;
  }
  // Both handles are kept: the process for waiting and ending, the thread for Suspend and Resume.
  process.Reset(created.hProcess);
  thread.Reset(created.hThread);
  processId = created.dwProcessId;
  return true;
}

// The first Edit below the main window, whether or not its page is showing.
HWND InstallerDriver::PathBox() const {
  for (HWND child : Descendants(window)) {
    if (SameClass(ClassOf(child), L"Edit"))
      return child;
  }
  return nullptr;
}

HWND InstallerDriver::ProgressBar() const {
  for (HWND child : Descendants(window)) {
    if (SameClass(ClassOf(child), PROGRESS_CLASSW))
      return child;
  }
  return nullptr;
}

// Hidden buttons are found too, so a button on a page not showing can be returned; VisiblePage
// checks visibility for itself.
HWND InstallerDriver::Button(const wchar_t* text) const {
  for (HWND child : Descendants(window)) {
    if (SameClass(ClassOf(child), L"Button") && TextOf(child) == text)
      return child;
  }
  return nullptr;
}

bool InstallerDriver::TypePath(const std::wstring& text) {
  HWND box = PathBox();
  if (box == nullptr)
    return false;
  // Everything selected, then typed over; Backspace clears it for "".
  PostMessageW(box, EM_SETSEL, 0, -1);
  // An empty text posts no characters, so the selected text would stay without this key.
  if (text.empty()) {
    PostMessageW(box, WM_CHAR, VK_BACK, 0x000E0001);
  }
  for (wchar_t unit : text)
    PostMessageW(box, WM_CHAR, unit, 1);
  // The keys are only posted, so the box is read back until it holds exactly the text. A path the
  // box alters or shortens ends in false after ten seconds.
  return WaitUntil(
      [&] {
        std::optional<std::wstring> now = PathText(1000);
        return now.has_value() && *now == text;
      },
      10000);
}

// Asks the box by message, because GetWindowTextW does not return the contents of an edit control
// in another process. The limit applies to each of the two messages.
std::optional<std::wstring> InstallerDriver::PathText(DWORD waitMilliseconds) const {
  HWND box = PathBox();
  if (box == nullptr)
    return std::nullopt;
  DWORD_PTR length = 0;
  if (!SendMessageTimeoutW(box, WM_GETTEXTLENGTH, 0, 0, SMTO_NORMAL, waitMilliseconds, &length))
    return std::nullopt;
  // One more unit for the terminator that WM_GETTEXT writes; the count it returns leaves the
  // terminator out, so the resize below drops it.
  std::wstring text(length + 1, L'\0');
  DWORD_PTR copied = 0;
  if (!SendMessageTimeoutW(box, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()),
                           SMTO_NORMAL, waitMilliseconds, &copied)) {
    return std::nullopt;
  }
  text.resize(copied);
  return text;
}

// Posted and not sent: a sent click would not return while its handler runs, for instance while a
// box it opened waits for an answer. True means the click was queued, not that it was handled.
bool InstallerDriver::Press(const wchar_t* buttonText) const {
  HWND button = Button(buttonText);
  return button != nullptr && PostMessageW(button, BM_CLICK, 0, 0);
}

InstallOutcome InstallerDriver::PressInstallAndWait(DWORD waitMilliseconds) {
  // A button that cannot be pressed is reported as a timeout at once, without waiting.
  if (!Press(kInstallText)) {
    InstallOutcome outcome;
    outcome.timedOut = true;
    return outcome;
  }
  return WaitForInstallOutcome(waitMilliseconds);
}

InstallOutcome InstallerDriver::WaitForInstallOutcome(DWORD waitMilliseconds) {
  InstallOutcome outcome;
  const DWORD start = GetTickCount();
  for (;;) {
    // HasDialog also sees a dialog that is created but not yet shown; WaitForMessageBox then waits
    // until it is visible.
    if (HasDialog()) {
      outcome.box = WaitForMessageBox(waitMilliseconds);
      outcome.timedOut = !outcome.box.has_value();
      return outcome;
    }
    // A walk that fails after the archive was opened passes through the
    // finished page and then shows a box: the page counts once the
    // installer's thread answers again, which it does from its loop or from
    // the box's modal loop.
    if (VisiblePage() == Page::kFinished && Responsive(waitMilliseconds)) {
      if (HasDialog()) {
        outcome.box = WaitForMessageBox(waitMilliseconds);
        outcome.timedOut = !outcome.box.has_value();
      } else {
        // The page is read again because it may have changed while the thread was busy. If it has,
        // the outcome comes back with no box, no finished page and no timeout.
        outcome.finishedPage = VisiblePage() == Page::kFinished;
      }
      return outcome;
    }
    if (GetTickCount() - start >= waitMilliseconds) {
      outcome.timedOut = true;
      return outcome;
    }
    Sleep(kPollMilliseconds);
  }
}

// IsWindowVisible also looks at the parents, so a control in a hidden container is left out even
// if its own style says visible.
std::vector<ControlView> InstallerDriver::VisibleControls() const {
  std::vector<ControlView> shown;
  for (HWND child : Descendants(window)) {
    if (!IsWindowVisible(child))
      continue;
    const std::wstring text = TextOf(child);
    const std::wstring className = ClassOf(child);
    // The header-less container: a bare window without text around the
    // pages' controls.
    if (text.empty() && GetWindow(child, GW_CHILD) != nullptr && GetParent(child) == window)
      continue;
    shown.push_back({className, text});
  }
  return shown;
}

Page InstallerDriver::VisiblePage() const {
  if (!IsWindow(window))
    return Page::kNone;
  HWND install = Button(kInstallText);
  HWND bar = ProgressBar();
  HWND finish = Button(kFinishText);
  const bool directory = install != nullptr && IsWindowVisible(install);
  const bool progress = bar != nullptr && IsWindowVisible(bar);
  const bool finished = finish != nullptr && IsWindowVisible(finish);
  // The three flags add up as 0 or 1 each. A sum of 0 or 2, as can be seen halfway through a page
  // change, is no page; only a sum of 1 names one.
  if (directory + progress + finished != 1)
    return Page::kNone;
  return directory ? Page::kDirectory : progress ? Page::kProgress : Page::kFinished;
}

// Nothing comes back when the bar is missing or the installer is too busy to answer within the
// limit, so a caller that polls simply asks again.
std::optional<int> InstallerDriver::BarPosition(DWORD waitMilliseconds) const {
  HWND bar = ProgressBar();
  DWORD_PTR position = 0;
  if (bar == nullptr ||
      !SendMessageTimeoutW(bar, PBM_GETPOS, 0, 0, SMTO_NORMAL, waitMilliseconds, &position)) {
    return std::nullopt;
  }
  return static_cast<int>(position);
}

// WM_NULL has no effect, but it is answered only when the window's thread next handles messages.
// An answer therefore shows that the thread is back in a message loop, be it its own or that of a
// box.
bool InstallerDriver::Responsive(DWORD waitMilliseconds) const {
  DWORD_PTR answer = 0;
  return IsWindow(window) &&
         SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_NORMAL, waitMilliseconds, &answer) != 0;
}

// Unlike WaitForDialog this counts hidden dialogs, so a box about to appear is already noticed.
bool InstallerDriver::HasDialog() const {
  return FindProcessWindow(processId, kDialogClass, nullptr, false) != nullptr;
}

HWND InstallerDriver::WaitForDialog(DWORD waitMilliseconds) const {
  HWND dialog = nullptr;
  // A modal loop shows its dialog once the queue first runs empty.
  WaitUntil(
      [&] {
        dialog = FindProcessWindow(processId, kDialogClass, nullptr, true);
        return dialog != nullptr;
      },
      waitMilliseconds);
  return dialog;
}

// A null text presses the first visible button in enumeration order, whatever it says.
bool InstallerDriver::PressDialogButton(HWND dialog, const wchar_t* text) const {
  for (HWND child : Descendants(dialog)) {
    if (SameClass(ClassOf(child), L"Button") && IsWindowVisible(child) &&
        (text == nullptr || TextOf(child) == text)) {
      return PostMessageW(child, BM_CLICK, 0, 0) != FALSE;
    }
  }
  return false;
}

std::optional<MessageBoxView> InstallerDriver::WaitForMessageBox(DWORD waitMilliseconds) const {
  HWND box = WaitForDialog(waitMilliseconds);
  if (box == nullptr)
    return std::nullopt;
  // Painted once its thread answers a sent message; the icon is read from
  // the screen, which may show it a moment later: read again until it is
  // one of the four (a box without an icon static is read once).
  DWORD_PTR answer = 0;
  SendMessageTimeoutW(box, WM_NULL, 0, 0, SMTO_NORMAL, waitMilliseconds, &answer);
  RedrawWindow(box, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
  const std::vector<HWND> children = Descendants(box);
  const bool hasIcon = std::any_of(children.begin(), children.end(), IsIconStatic);
  MessageBoxView view = ReadMessageBox(box);
  // Runs only for a box that has an icon still unrecognised. When the time is up the view is
  // returned all the same, its icon kUnknown, so an empty result means only that no dialog
  // appeared.
  for (const DWORD start = GetTickCount();
       hasIcon && view.icon == BoxIcon::kUnknown && GetTickCount() - start < waitMilliseconds;
       view = ReadMessageBox(box))
    Sleep(kPollMilliseconds);
  return view;
}

bool InstallerDriver::DismissMessageBox(const MessageBoxView& box, DWORD waitMilliseconds) const {
  return AnswerMessageBox(box, nullptr, waitMilliseconds);
}

bool InstallerDriver::AnswerMessageBox(const MessageBoxView& box, const wchar_t* buttonText,
                                       DWORD waitMilliseconds) const {
  if (!PressDialogButton(box.handle, buttonText))
    return false;
  // The click is only posted; the box counts as answered once its window no longer exists.
  return WaitUntil([&] { return !IsWindow(box.handle); }, waitMilliseconds);
}

// Suspensions are counted by the system, so each successful call needs its own Resume. Only the
// process's first thread is held.
bool InstallerDriver::Suspend() const {
  return thread && SuspendThread(thread.Get()) != static_cast<DWORD>(-1);
}

bool InstallerDriver::Resume() const {
  return thread && ResumeThread(thread.Get()) != static_cast<DWORD>(-1);
}

bool InstallerDriver::Close() const {
  return IsWindow(window) && PostMessageW(window, WM_CLOSE, 0, 0);
}

// Empty when no process was started or it still runs after the wait. The handle stays open, so a
// later call can wait again.
std::optional<DWORD> InstallerDriver::WaitForExit(DWORD waitMilliseconds) {
  if (!process || WaitForSingleObject(process.Get(), waitMilliseconds) != WAIT_OBJECT_0)
    return std::nullopt;
  DWORD code = 0;
  GetExitCodeProcess(process.Get(), &code);
  return code;
}

// Waits for the processes running when the snapshot is taken; one started later is missed. The
// limit applies to each process in turn, so three of them can take three times as long.
void WaitForProcessesNamed(const wchar_t* name, DWORD waitMilliseconds) {
  const UniqueHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
  PROCESSENTRY32W entry{};
  entry.dwSize = sizeof(entry);
  for (BOOL more = Process32FirstW(snapshot.Get(), &entry); more;
       more = Process32NextW(snapshot.Get(), &entry)) {
    if (lstrcmpiW(entry.szExeFile, name) != 0)
      continue;
    // A process that has ended since the snapshot can no longer be opened and needs no wait.
    const UniqueHandle process(OpenProcess(SYNCHRONIZE, FALSE, entry.th32ProcessID));
    if (process)
      WaitForSingleObject(process.Get(), waitMilliseconds);
  }
}

namespace {

// True when a folder below folder bears the moved-aside mark.
bool HoldsMovedAsideFolder(const std::wstring& folder) {
  std::vector<FolderChild> children;
  DWORD error = ERROR_SUCCESS;
  ListFolder(folder, children, error);
  for (const FolderChild& child : children) {
    // Only folders count, and the mark may stand anywhere in the name. The name is tested before
    // the folder is entered, so the search stops at the first marked folder without listing its
    // contents.
    if ((child.attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 &&
        (child.name.find(L".~replaced-") != std::wstring::npos ||
         HoldsMovedAsideFolder(folder + L"\\" + child.name)))
      return true;
  }
  return false;
}

}  // namespace

bool WaitForLeftoverFinisher(const std::wstring& folder, DWORD waitMilliseconds) {
  const ULONGLONG end = GetTickCount64() + waitMilliseconds;
  while (HoldsMovedAsideFolder(folder)) {
    if (GetTickCount64() > end)
      return false;
    Sleep(50);
  }
  // Looked for only after the marked folders are gone, so that the process that removed them has
  // ended too. The return value speaks for the folders alone: this wait running out still gives
  // true.
  WaitForProcessesNamed(L"Uninstall.exe", waitMilliseconds);
  return true;
}

// Takes what the screen shows in the window's rectangle, so another window lying over it ends up
// in the picture.
bool SaveWindowImage(HWND window, const std::wstring& bmpPath) {
  RECT area{};
  if (!GetWindowRect(window, &area))
    return false;
  const Pixels pixels = CaptureScreen(area);
  if (pixels.values.empty())
    return false;
  // Bottom-up rows of 24-bit pixels, each row padded to 4 bytes.
  const int rowBytes = (pixels.width * 3 + 3) & ~3;
  BITMAPFILEHEADER file{};
  BITMAPINFOHEADER header{};
  header.biSize = sizeof(header);
  header.biWidth = pixels.width;
  // A positive height means the file's rows run from bottom to top.
  header.biHeight = pixels.height;
  header.biPlanes = 1;
  header.biBitCount = 24;
  header.biCompression = BI_RGB;
  header.biSizeImage = static_cast<DWORD>(rowBytes * pixels.height);
  file.bfType = 0x4D42;  // "BM"
  file.bfOffBits = sizeof(file) + sizeof(header);
  file.bfSize = file.bfOffBits + header.biSizeImage;
  // Zero-filled, so the padding at the end of each row is 0. A width of 374 needs 1122 bytes,
  // rounded up to 1124, which leaves two.
  std::vector<std::uint8_t> image(header.biSizeImage, 0);
  for (int y = 0; y < pixels.height; ++y) {
    // The top row of the capture goes to the end of the file's image: with a height of 225, y = 0
    // lands in row 224.
    std::uint8_t* row = image.data() + static_cast<std::size_t>(pixels.height - 1 - y) * rowBytes;
    for (int x = 0; x < pixels.width; ++x) {
      const std::uint32_t value = pixels.values[static_cast<std::size_t>(y) * pixels.width + x];
      // The file stores blue, green, red, and the low byte of 0x00RRGGBB is blue.
      row[x * 3 + 0] = static_cast<std::uint8_t>(value);
      row[x * 3 + 1] = static_cast<std::uint8_t>(value >> 8);
      row[x * 3 + 2] = static_cast<std::uint8_t>(value >> 16);
    }
  }
  // Replaces an earlier picture of that name. The folder must exist already, or the open fails and
  // false is returned.
  UniqueHandle out(CreateFileW(bmpPath.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                               FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!out)
    return false;
  DWORD written = 0;
  return WriteFile(out.Get(), &file, sizeof(file), &written, nullptr) &&
         WriteFile(out.Get(), &header, sizeof(header), &written, nullptr) &&
         WriteFile(out.Get(), image.data(), static_cast<DWORD>(image.size()), &written, nullptr) &&
         written == image.size();
}

bool SavePicture(HWND window, const std::wstring& name) {
  // Pictures are taken only under code page 936 or when none is named. Other runs return true, so
  // an expectation on the result holds there as well.
  const char* codePage = std::getenv("NORVANE_TEST_CODE_PAGE");
  if (codePage != nullptr && std::string(codePage) != "936")
    return true;
  // A window found by its texts (a box of another process) may not be shown
  // or drawn yet: wait until it is visible, then until its thread answers
  // and has painted it, and until the screen inside it is more than one
  // colour (X may show the frame a moment after the paint).
  constexpr DWORD kShownMilliseconds = 5000;
  for (const DWORD start = GetTickCount();
       !IsWindowVisible(window) && GetTickCount() - start < kShownMilliseconds;)
    Sleep(kPollMilliseconds);
  DWORD_PTR answer = 0;
  SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_NORMAL, kShownMilliseconds, &answer);
  RedrawWindow(window, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
  RECT area{};
  GetWindowRect(window, &area);
  for (const DWORD start = GetTickCount(); GetTickCount() - start < kShownMilliseconds;) {
    const Pixels pixels = CaptureScreen(area);
    // Looks for two neighbouring pixels that differ. A failed capture has none, so it is tried
    // again like a blank one. When the time runs out the picture is saved as it is.
    if (std::adjacent_find(pixels.values.begin(), pixels.values.end(), std::not_equal_to<>()) !=
        pixels.values.end())
      break;
    Sleep(kPollMilliseconds);
  }
  CreateDirectoryW(L"screenshots", nullptr);
  return SaveWindowImage(window, L"screenshots\\" + name + L".bmp");
}

// Converts from the process's ANSI code page. The length of -1 includes the terminator in the
// count, and the last resize cuts it off; a failed conversion gives an empty string.
std::wstring Wide(const std::string& ansi) {
  const int length = MultiByteToWideChar(CP_ACP, 0, ansi.c_str(), -1, nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(length > 0 ? length : 1), L'\0');
  MultiByteToWideChar(CP_ACP, 0, ansi.c_str(), -1, wide.data(), length);
  wide.resize(wcslen(wide.c_str()));
  return wide;
}

std::wstring ExecutableStartedByShortcut(const std::wstring& shortcutPath, DWORD waitMilliseconds) {
  SHELLEXECUTEINFOW execute{};
  execute.cbSize = sizeof(execute);
  // The first flag asks for the process handle, the second keeps the system from showing an error
  // box that would hold up the test.
  execute.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_FLAG_NO_UI;
  execute.lpVerb = L"open";
  execute.lpFile = shortcutPath.c_str();
  execute.nShow = SW_SHOWNORMAL;
  if (!ShellExecuteExW(&execute))
    return {};
  const UniqueHandle started(execute.hProcess);
  HWND window = nullptr;
  WaitUntil(
      [&] {
        // Found by class alone, in whatever process, so no other window of that class may be open
        // when this is called.
        window = FindWindowW(L"NorvaneMainWindow", nullptr);
        return window != nullptr;
      },
      waitMilliseconds);
  if (window == nullptr)
    return {};
  DWORD processId = 0;
  GetWindowThreadProcessId(window, &processId);
  // Opened before the window is told to close: the handle keeps the process open to query and to
  // wait on even after it ends.
  const UniqueHandle product(
      OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION | SYNCHRONIZE, FALSE, processId));
  std::wstring executable;
  wchar_t path[MAX_PATH * 2] = {};
  // Goes in as the buffer's size in characters and comes back as the path's length without the
  // terminator.
  DWORD size = MAX_PATH * 2;
  if (product && QueryFullProcessImageNameW(product.Get(), 0, path, &size))
    executable.assign(path, size);
  PostMessageW(window, WM_CLOSE, 0, 0);
  if (product)
    WaitForSingleObject(product.Get(), 10000);
  if (started)
    WaitForSingleObject(started.Get(), 10000);
  return executable;
}

// Wine shows the Unix root as drive Z:, so /build/setup.exe becomes Z:\build\setup.exe.
std::wstring SetupExecutablePath() {
  std::wstring path = L"Z:" + Wide(NORVANE_SETUP_EXE);
  std::replace(path.begin(), path.end(), L'/', L'\\');
  return path;
}

// Searches top-level windows only and returns the first that passes every filter, or null; a null
// class or caption lets any through.
HWND FindProcessWindow(DWORD processId, const wchar_t* className, const wchar_t* exactCaption,
                       bool visibleOnly) {
  TopLevelSearch search{processId, className, exactCaption, visibleOnly, nullptr};
  EnumWindows(MatchTopLevel, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

WatchedRun RunWatched(const std::wstring& commandLine, const std::wstring& directory,
                      const std::vector<EnvironmentSetting>& environment, DWORD waitMilliseconds) {
  WatchedRun run;
  const ChildRun child = RunChild(
      commandLine, directory,
      [&](DWORD processId) {
        const UniqueHandle process(OpenProcess(SYNCHRONIZE, FALSE, processId));
        if (!process)
          return;
        // Looks at least once, then about every 5 milliseconds until the process ends. One
        // sighting is kept for good, even if the window closes again before the next look.
        do {
          run.windowSeen =
              run.windowSeen || FindProcessWindow(processId, nullptr, nullptr, true) != nullptr;
        } while (WaitForSingleObject(process.Get(), 5) == WAIT_TIMEOUT);
      },
      waitMilliseconds, environment);
  run.finished = child.finished;
  run.exitCode = child.exitCode;
  return run;
}

}  // namespace e2e
