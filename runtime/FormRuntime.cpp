#include "runtime/FormRuntime.h"

#include <commctrl.h>
#include <ole2.h>

#include <new>
#include <string>

#include "runtime/ComponentHost.h"
#include "runtime/internal/FatalError.h"
#include "runtime/internal/FocusRule.h"
#include "runtime/internal/RuntimeState.h"
#include "runtime/internal/WindowClasses.h"
#include "win/LibrarySearch.h"

namespace {

// "无法读取窗口定义" (the window definitions cannot be read)
constexpr char kNoDefinitions[] =
    "\xCE\xDE\xB7\xA8\xB6\xC1\xC8\xA1\xB4\xB0\xBF\xDA\xB6\xA8\xD2\xE5";

// LibraryNotify code that tells a component library the program is ending.
// Libraries answer codes they do not know with -1; the answer is not used.
constexpr std::int32_t kLibraryNotifyProgramEnding = 2;

using InitCommonControlsExRoutine = BOOL(WINAPI*)(const INITCOMMONCONTROLSEX* controls);

// The common controls (the progress bar's class) from the system folder.
// comctl32 is not one of the libraries Windows always maps from its own
// folder, and without a common-controls 6 manifest dependency a load-time
// import would be looked for beside the executable first; it is loaded here
// instead, after the entry point has narrowed the search. The library stays
// loaded with the runtime's state, to the process's end, as an import would:
// the classes it registers must outlive every window built from them, and
// EndProgram ends the process with the window still there.
void InitializeCommonControls(RuntimeState& state) {
  state.commonControls = LoadSystemLibrary(L"comctl32.dll");
  const auto initialize =
      state.commonControls.Find<InitCommonControlsExRoutine>("InitCommonControlsEx");
  if (initialize == nullptr)
    return;
  INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX), ICC_PROGRESS_CLASS};
  initialize(&controls);
}

void OnOutOfMemory() {
  FatalRuntimeError(kOutOfMemoryMessage);
}

// The folder of the executable: its full path cut after the last backslash,
// which is kept so that a program in a drive's root gets that root ("C:\")
// rather than the drive's current directory ("C:").
void SetCurrentDirectoryToModuleFolder() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0)
      return;
    if (length < path.size()) {
      path.resize(length);
      break;
    }
    path.resize(path.size() * 2);
  }
  std::size_t cut = path.find_last_of(L'\\');
  if (cut == std::wstring::npos)
    return;
  path.resize(cut + 1);
  SetCurrentDirectoryW(path.c_str());
}

}  // namespace

void InitializeWindowlessRuntime() {
  RuntimeState& state = Runtime();
  if (state.servicesStarted)
    return;
  state.servicesStarted = true;
  state.heap = GetProcessHeap();
  SetFatalErrorShutDown(&ShutDownRuntime);
  std::set_new_handler(OnOutOfMemory);
  SetCurrentDirectoryToModuleFolder();
}

void InitializeRuntime(const RuntimeSetup& setup) {
  RuntimeState& state = Runtime();
  if (state.initialized)
    return;
  state.initialized = true;
  InitializeWindowlessRuntime();
  if (!state.ole) {
    state.ole.emplace();
  }

  if (setup.windows == nullptr || setup.windowCount <= 0)
    FatalRuntimeError(kNoDefinitions);
  for (std::int32_t i = 0; i < setup.windowCount; ++i) {
    if (setup.windows[i] == nullptr)
      FatalRuntimeError(kNoDefinitions);
    state.windows.push_back(setup.windows[i]);
  }

  InitializeCommonControls(state);
  RegisterRuntimeWindowClasses();
  state.hiddenWindow = CreateRuntimeHiddenWindow();

  for (std::int32_t i = 0; i < setup.componentCount; ++i) {
    const RegisteredComponentKind& registered = setup.components[i];
    if (registered.kind == nullptr)
      continue;
    state.components.push_back(registered);
    if (registered.kind->libraryNotify != nullptr) {
      registered.kind->libraryNotify(kLibraryNotifyHostRoutine,
                                     reinterpret_cast<std::uint32_t>(&HostNotification), 0);
    }
  }
}

int RunMessageLoop() {
  RuntimeState& state = Runtime();
  state.started = true;
  if (state.loaded.empty())
    return 0;
  MSG message;
  for (;;) {
    if (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      if (message.message == WM_QUIT)
        return static_cast<int>(message.wParam);
      if (!RouteKeyboardMessage(message)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
      }
      continue;
    }
    if (state.idleRoutine != nullptr) {
      state.idleRoutine();
      if (PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE))
        continue;
    }
    WaitMessage();
  }
}

void SetIdleRoutine(void (*routine)()) {
  Runtime().idleRoutine = routine;
}

void ShutDownRuntime() {
  RuntimeState& state = Runtime();
  if (state.shutDown)
    return;
  state.shutDown = true;
  for (const RegisteredComponentKind& registered : state.components) {
    if (registered.kind->libraryNotify != nullptr) {
      registered.kind->libraryNotify(kLibraryNotifyProgramEnding, 0, 0);
    }
  }
  // Component kinds are linked into the program, so the runtime loads no
  // library for them. The common controls stay until the process ends (see
  // InitializeCommonControls).
  if (state.hiddenWindow != nullptr) {
    DestroyWindow(state.hiddenWindow);
    state.hiddenWindow = nullptr;
  }
  state.formFont.Reset();
  state.ole.reset();
}

void EndProgram(std::int32_t exitCode) {
  ShutDownRuntime();
  ExitProcess(static_cast<UINT>(exitCode));
}

HWND LoadedWindowHandle(std::uint32_t windowId) {
  LoadedWindow* window = FindLoadedWindow(windowId);
  return window != nullptr ? window->handle : nullptr;
}

HWND ControlHandle(std::uint32_t windowId, std::uint32_t controlId) {
  LoadedWindow* window = FindLoadedWindow(windowId);
  if (window == nullptr)
    return nullptr;
  LoadedControl* control = FindControl(*window, controlId);
  return control != nullptr ? control->handle : nullptr;
}
