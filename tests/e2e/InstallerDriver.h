#pragma once
// Drives the real NorvaneSetup.exe from another process, as a user would:
// starts it, finds its window by the caption "Norvane安装包", types into the
// path box, presses buttons and closes the window with the messages the
// keyboard and mouse produce, reads what the screen shows (visible controls,
// the bar's position, message boxes with caption, text and icon), captures
// windows as images and waits for the exit code.
//
// Everything that only reads window state the system keeps (visibility,
// texts of other processes' windows through GetWindowTextW, rectangles)
// works while the installer is busy in a handler; the bar's position and
// the box's text are read through messages and wait for the installer's
// thread (with a timeout).

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include "tests/runtime/ChildProcess.h"
#include "win/UniqueHandle.h"

namespace e2e {

// "Norvane安装包"
inline constexpr wchar_t kInstallerCaption[] = L"Norvane\x5B89\x88C5\x5305";
// Button texts: "安装", "浏览", "安装完成".
inline constexpr wchar_t kInstallText[] = L"\x5B89\x88C5";
inline constexpr wchar_t kBrowseText[] = L"\x6D4F\x89C8";
inline constexpr wchar_t kFinishText[] = L"\x5B89\x88C5\x5B8C\x6210";

// An ANSI text (the process code page, as the installer's path box holds it)
// as UTF-16.
std::wstring Wide(const std::string& ansi);

// The Windows path (through drive Z:) of the NorvaneSetup.exe the build made.
std::wstring SetupExecutablePath();

// A top-level window of the process, of the class and with the exact
// caption given (null: any), only visible ones if visibleOnly; null if none.
HWND FindProcessWindow(DWORD processId, const wchar_t* className, const wchar_t* exactCaption,
                       bool visibleOnly);

// What a run meant to show nothing (/S, /LOG= failures) did.
struct WatchedRun {
  bool finished = false;  // false: still running at the deadline (then killed)
  DWORD exitCode = 0xCCCCCCCC;
  bool windowSeen = false;  // a visible top-level window of the process, at any time
};

// Runs commandLine from directory with the environment changed by the
// settings, looking every 5 ms for a visible top-level window of the
// process until it ends.
WatchedRun RunWatched(const std::wstring& commandLine, const std::wstring& directory,
                      const std::vector<EnvironmentSetting>& environment,
                      DWORD waitMilliseconds = 60000);

// The page the window shows, told by which controls are visible.
enum class Page {
  kNone = -1,  // none of the three (the window is gone, or between pages)
  kDirectory = 0,
  kProgress = 1,
  kFinished = 2,
};

// The system icon a message box shows, told by its pixels on the screen.
enum class BoxIcon {
  kUnknown,  // no icon, or one that matches none of the four
  kInformation,
  kWarning,
  kError,
  kQuestion,
};
const char* BoxIconName(BoxIcon icon);

struct MessageBoxView {
  HWND handle = nullptr;
  std::wstring caption;
  std::wstring text;
  std::vector<std::wstring> buttons;
  BoxIcon icon = BoxIcon::kUnknown;
};

// One visible control: its window class and text.
struct ControlView {
  std::wstring className;
  std::wstring text;
  bool operator==(const ControlView&) const = default;
};

// How a press of "安装" ended: on the finished page with the installer back
// in its loop, or with a message box open (inside the handler).
struct InstallOutcome {
  bool finishedPage = false;
  std::optional<MessageBoxView> box;
  bool timedOut = false;
};

struct Launch {
  std::wstring executable;        // Windows path of NorvaneSetup.exe
  std::wstring workingDirectory;  // the process's own; empty: the driver's
  // Variables replaced or added in the driver's environment (TEMP and TMP
  // to give the run a temporary directory of its own, for example).
  std::vector<EnvironmentSetting> environment;
};

class InstallerDriver {
 public:
  InstallerDriver() = default;
  // A process still running is ended (exit code 1) and waited for.
  ~InstallerDriver();
  InstallerDriver(const InstallerDriver&) = delete;
  InstallerDriver& operator=(const InstallerDriver&) = delete;

  // Starts the process and waits until its window with the installer's
  // caption is visible and idle. False when it does not start or no window
  // comes in time.
  bool Start(const Launch& launch, DWORD waitMilliseconds = 30000);
  // The same with `arguments` after the quoted program on its command line.
  bool StartWithArguments(const Launch& launch, const std::wstring& arguments,
                          DWORD waitMilliseconds = 30000);
  // Starts a command line as the shell starts one (CreateProcessW without an
  // application name: the program is the line's first, possibly quoted,
  // word), in launch's directory and environment (launch.executable is not
  // used), and returns at once: for a program without a main window, such
  // as the uninstaller, driven through its message boxes.
  bool StartCommandLine(const std::wstring& commandLine, const Launch& launch);

  HWND Window() const { return window; }
  DWORD ProcessId() const { return processId; }

  // The window's controls, found by class and text; null when absent.
  HWND PathBox() const;
  HWND ProgressBar() const;
  HWND Button(const wchar_t* text) const;

  // Clears the path box and types text into it as keystrokes (WM_CHAR per
  // UTF-16 unit, what TranslateMessage makes of the keys), then waits until
  // the box holds exactly that text. False if it does not in time.
  bool TypePath(const std::wstring& text);
  // The path box's text (WM_GETTEXT, waits for the installer's thread).
  std::optional<std::wstring> PathText(DWORD waitMilliseconds = 10000) const;

  // A click on the button (BM_CLICK posted, as a mouse click on it makes the
  // button raise); returns at once, without waiting for the installer.
  bool Press(const wchar_t* buttonText) const;
  // Waits until the installer either shows the finished page and is back in
  // its message loop, or shows a message box.
  InstallOutcome WaitForInstallOutcome(DWORD waitMilliseconds = 30000);
  // Presses "安装", then WaitForInstallOutcome.
  InstallOutcome PressInstallAndWait(DWORD waitMilliseconds = 30000);

  // The visible controls, in window order (the container, which has neither
  // text nor look of its own, left out), and the page they make.
  std::vector<ControlView> VisibleControls() const;
  Page VisiblePage() const;
  // PBM_GETPOS; empty when the installer does not answer in time.
  std::optional<int> BarPosition(DWORD waitMilliseconds = 10000) const;

  // True once the installer's thread answers a sent message (it is in its
  // message loop or a modal loop, not busy in a handler).
  bool Responsive(DWORD waitMilliseconds = 10000) const;

  // A dialog (class #32770: a message box, the folder picker) of the
  // installer's process: any, or once visible (null at the deadline).
  bool HasDialog() const;
  HWND WaitForDialog(DWORD waitMilliseconds = 10000) const;
  // A dialog's button by its text (null: its first visible button), pressed
  // with BM_CLICK; returns at once.
  bool PressDialogButton(HWND dialog, const wchar_t* text = nullptr) const;

  // A message box, read once visible and painted.
  std::optional<MessageBoxView> WaitForMessageBox(DWORD waitMilliseconds = 10000) const;
  // Presses the box's button and waits until the box is gone.
  bool DismissMessageBox(const MessageBoxView& box, DWORD waitMilliseconds = 10000) const;
  // The same with the button of that text (a question's 是 or 否).
  bool AnswerMessageBox(const MessageBoxView& box, const wchar_t* buttonText,
                        DWORD waitMilliseconds = 10000) const;

  // Stops and resumes the installer's GUI thread, to look at the screen
  // while it is in the middle of something.
  bool Suspend() const;
  bool Resume() const;

  // Asks the window to close (WM_CLOSE, what the close box sends).
  bool Close() const;
  // The exit code, once the process has ended; empty at the deadline.
  std::optional<DWORD> WaitForExit(DWORD waitMilliseconds = 30000);

 private:
  bool StartProcess(const wchar_t* applicationName, std::wstring commandLine, const Launch& launch);

  UniqueHandle process;
  UniqueHandle thread;
  DWORD processId = 0;
  HWND window = nullptr;
};

// Opens the shortcut file through the shell, as a double click on it does,
// waits for the installed product's window (class "NorvaneMainWindow"),
// closes it and waits for its process to end. Answers the executable of the
// process that showed the window; empty when no window came in time.
std::wstring ExecutableStartedByShortcut(const std::wstring& shortcutPath,
                                         DWORD waitMilliseconds = 20000);

// Waits until every process of this Wine whose program is named name (the
// uninstaller and its finishing copy, for example) has ended.
void WaitForProcessesNamed(const wchar_t* name, DWORD waitMilliseconds = 30000);

// Waits until a reinstallation's leftover finisher (Uninstall.exe
// /LEFTOVERS) is done: no folder with a moved-aside suffix (".~replaced-")
// is left anywhere below folder (files are not looked at: a user's file may
// bear the mark), and then every process named Uninstall.exe has ended (one
// that still runs would keep the next installation from deleting the
// uninstaller it moves aside). False when such a folder is still there after
// waitMilliseconds.
bool WaitForLeftoverFinisher(const std::wstring& folder, DWORD waitMilliseconds = 30000);

// The settings that hold a run at the pause point (app/PausePoints.h) and
// create the file signal there: the run goes on once the case deletes it,
// or stays until it is ended.
inline std::vector<EnvironmentSetting> HeldAt(const std::string& point,
                                              const std::wstring& signal) {
  return {{L"NORVANE_PAUSE_AT", std::wstring(point.begin(), point.end())},
          {L"NORVANE_PAUSE_SIGNAL", signal}};
}

// What the screen shows inside the window's rectangle, as a 24-bit BMP file.
bool SaveWindowImage(HWND window, const std::wstring& bmpPath);

// The window's picture for the documentation, screenshots\<name>.bmp in the
// test's working folder (tools/readme-screenshots.sh turns it into
// docs/<name>.png). Saved only in the run under code page 936, the one the
// pictures show (no NORVANE_TEST_CODE_PAGE, or 936); true when saved or not
// wanted.
bool SavePicture(HWND window, const std::wstring& name);

}  // namespace e2e
