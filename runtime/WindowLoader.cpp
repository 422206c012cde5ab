// LoadWindow: builds a loaded window from its definition.
#include <windows.h>

#include <commctrl.h>

#include "runtime/ComponentHost.h"
#include "runtime/FormRuntime.h"
#include "runtime/internal/AccessibleName.h"
#include "runtime/internal/ComponentControl.h"
#include "runtime/internal/DpiScale.h"
#include "runtime/internal/FatalError.h"
#include "runtime/internal/LabelControl.h"
#include "runtime/internal/PageSelection.h"
#include "runtime/internal/RuntimeState.h"
#include "runtime/internal/WindowClasses.h"
#include "win/GdiScopes.h"

namespace {

constexpr DWORD kFormStyle = WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
// Child window identifiers start here, clear of IDOK and IDCANCEL.
constexpr int kFirstChildIdentifier = 1000;
// "吴": the character whose height is one line of an edit box's font.
constexpr wchar_t kLineHeightCharacter[] = L"\x5434";
// "控件无法创建" (a control cannot be created)
constexpr char kControlNotCreated[] = "\xBF\xD8\xBC\xFE\xCE\xDE\xB7\xA8\xB4\xB4\xBD\xA8";

const WindowDefinition* FindDefinition(std::uint32_t windowId, std::uint32_t componentId) {
  for (const WindowDefinition* definition : Runtime().windows) {
    if (definition->windowId == windowId && definition->componentId == componentId) {
      return definition;
    }
  }
  return nullptr;
}

DWORD CommonChildStyle(const ControlDefinition& definition) {
  DWORD style = WS_CHILD | WS_CLIPSIBLINGS;
  if (definition.disabled)
    style |= WS_DISABLED;
  if (definition.tabStop)
    style |= WS_TABSTOP;
  return style;
}

HWND CreateChild(DWORD extendedStyle, const wchar_t* className, const std::wstring& text,
                 DWORD style, const PixelRectangle& area, HWND parent, int index) {
  return CreateWindowExW(
      extendedStyle, className, text.c_str(), style, area.left, area.top, area.width, area.height,
      parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(kFirstChildIdentifier + index)),
      GetModuleHandleW(nullptr), nullptr);
}

// An edit box on one line shorter than a line of its font plus the two
// system edges is made that tall.
bool MeasureLine(HWND edit, HFONT font, SIZE& extent) {
  const WindowDc dc(edit);
  if (!dc)
    return false;
  const SelectedObject selected(dc.Get(), font);
  return GetTextExtentPoint32W(dc.Get(), kLineHeightCharacter, 1, &extent) != FALSE;
}

void GrowEditToOneLine(HWND edit, HFONT font, const PixelRectangle& area) {
  SIZE extent{};
  if (!MeasureLine(edit, font, extent))
    return;
  int needed = extent.cy + 2 * GetSystemMetrics(SM_CYEDGE);
  if (area.height < needed) {
    SetWindowPos(edit, nullptr, 0, 0, area.width, needed,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

// The kinds built on the system's window classes alone.
bool IsSystemControl(ControlKind kind) {
  return kind == ControlKind::kButton || kind == ControlKind::kEditBox ||
         kind == ControlKind::kProgressBar;
}

bool CreateControl(LoadedWindow& window, LoadedControl& control, HFONT font, int index) {
  const ControlDefinition& definition = *control.definition;
  const DWORD style = CommonChildStyle(definition);
  const std::wstring text = FormText(definition.text);
  const PixelRectangle area = ControlPixels(definition, window.dpi);
  HWND parent = window.handle;
  HWND handle = nullptr;
  switch (definition.kind) {
    case ControlKind::kButton:
      handle = CreateChild(0, L"BUTTON", text,
                           style | BS_PUSHBUTTON | BS_CENTER | BS_VCENTER | BS_MULTILINE, area,
                           parent, index);
      break;
    case ControlKind::kLabel:
      handle = CreateChild(0, kLabelClassName, text, style | LabelStyle(definition.alignment), area,
                           parent, index);
      if (handle != nullptr)
        AdoptLabel(handle);
      break;
    case ControlKind::kEditBox:
      handle = CreateChild(0, L"EDIT", text, style | ES_LEFT | ES_AUTOHSCROLL | WS_BORDER, area,
                           parent, index);
      if (handle != nullptr)
        SendMessageW(handle, EM_LIMITTEXT, 0, 0);
      break;
    case ControlKind::kProgressBar:
      handle = CreateChild(WS_EX_STATICEDGE, PROGRESS_CLASSW, text, style, area, parent, index);
      if (handle != nullptr) {
        SendMessageW(handle, PBM_SETRANGE, 0, MAKELPARAM(0, 100));
        SendMessageW(handle, PBM_SETPOS, 0, 0);
      }
      break;
    case ControlKind::kTabContainer:
      handle = CreateChild(WS_EX_TRANSPARENT, kContainerClassName, std::wstring(), style, area,
                           parent, index);
      break;
    case ControlKind::kComponent:
      if (!CreateComponentControl(window, control, parent, style))
        return false;
      handle = control.handle;
      break;
  }
  if (handle == nullptr)
    return false;
  control.handle = handle;
  if (definition.nameLabelId != 0 && IsSystemControl(definition.kind))
    NameByLabel(handle);
  if (definition.kind != ControlKind::kComponent) {
    SendMessageW(handle, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  }
  if (definition.kind == ControlKind::kEditBox)
    GrowEditToOneLine(handle, font, area);
  return true;
}

void SetIcons(HWND handle, const char* iconResource) {
  if (iconResource == nullptr)
    return;
  HINSTANCE instance = GetModuleHandleW(nullptr);
  const std::wstring name = FormText(iconResource);
  auto big =
      static_cast<HICON>(LoadImageW(instance, name.c_str(), IMAGE_ICON, GetSystemMetrics(SM_CXICON),
                                    GetSystemMetrics(SM_CYICON), LR_SHARED));
  auto small = static_cast<HICON>(LoadImageW(instance, name.c_str(), IMAGE_ICON,
                                             GetSystemMetrics(SM_CXSMICON),
                                             GetSystemMetrics(SM_CYSMICON), LR_SHARED));
  if (big != nullptr)
    SendMessageW(handle, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(big));
  if (small != nullptr)
    SendMessageW(handle, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(small));
}

LoadedControl* FindContainer(LoadedWindow& window, std::uint32_t id) {
  LoadedControl* control = FindControl(window, id);
  return control != nullptr && control->definition->kind == ControlKind::kTabContainer ? control
                                                                                       : nullptr;
}

// A window's loaded state before it has a handle: each control's own
// state from its definition.
LoadedWindow* NewWindowOf(const WindowDefinition* definition) {
  LoadedWindow* window = NewLoadedWindow();
  window->definition = definition;
  window->controls.reserve(static_cast<std::size_t>(definition->controlCount));
  for (std::int32_t i = 0; i < definition->controlCount; ++i) {
    const ControlDefinition& control = definition->controls[i];
    LoadedControl loaded{};
    loaded.definition = &control;
    loaded.visibleFlag = control.visible;
    loaded.disabledFlag = control.disabled;
    loaded.cursor = control.cursor;
    loaded.tag = control.tag != nullptr ? control.tag : "";
    loaded.currentPage = control.initialPage;
    window->controls.push_back(loaded);
  }
  return window;
}

// 1. The window, hidden, at its outer size for the system DPI (at 96 DPI
// the definition's own), centred when the definition says so. 2. Exactly
// the outer size asked for, with the frame the window really got. Null when
// the window cannot be created.
HWND CreateFormWindow(LoadedWindow& window) {
  const WindowDefinition* definition = window.definition;
  const int dpi = SystemDpi();
  window.dpi = dpi;
  DWORD style = kFormStyle | (definition->disabled ? WS_DISABLED : 0);
  FormFrame frame{FrameAtDpi(style, 0, kDefinitionDpi), FrameAtDpi(style, 0, dpi)};
  const SIZE units{definition->width, definition->height};
  SIZE outerSize = FormOuterPixels(units, frame, dpi);
  int left = UnitsToPixels(definition->left, dpi), top = UnitsToPixels(definition->top, dpi);
  if (definition->centred) {
    left = (GetSystemMetrics(SM_CXSCREEN) - outerSize.cx) / 2;
    top = (GetSystemMetrics(SM_CYSCREEN) - outerSize.cy) / 2;
  }
  HWND handle = CreateWindowExW(0, kFormClassName, FormText(definition->caption).c_str(), style,
                                left, top, outerSize.cx, outerSize.cy, nullptr, nullptr,
                                GetModuleHandleW(nullptr), &window);
  if (handle == nullptr)
    return nullptr;
  frame.atDpi = FrameOf(handle);
  outerSize = FormOuterPixels(units, frame, dpi);
  RECT outer;
  GetWindowRect(handle, &outer);
  if (outer.right - outer.left != outerSize.cx || outer.bottom - outer.top != outerSize.cy) {
    SetWindowPos(handle, nullptr, outer.left, outer.top, outerSize.cx, outerSize.cy,
                 SWP_NOZORDER | SWP_NOACTIVATE);
  }
  return handle;
}

// 4, 5. Every control as a child of the window, hidden, last first. A
// window without one of its controls cannot work as defined (its handlers
// would touch a control that is not there): a control that cannot be made
// (a component kind that is not registered, a window class that refuses)
// fails the load as a fatal error.
void CreateControls(LoadedWindow& window, HWND handle, HFONT font) {
  for (std::int32_t i = window.definition->controlCount - 1; i >= 0; --i) {
    if (!CreateControl(window, window.controls[static_cast<std::size_t>(i)], font, i)) {
      DestroyWindow(handle);
      FatalRuntimeError(kControlNotCreated);
    }
  }
}

// 6. Controls of a container move into it, keeping their left and top.
void MoveIntoContainers(LoadedWindow& window, HWND handle) {
  for (LoadedControl& control : window.controls) {
    if (control.handle == nullptr || control.definition->parentId == 0)
      continue;
    LoadedControl* container = FindContainer(window, control.definition->parentId);
    if (container == nullptr || container->handle == nullptr)
      continue;
    RECT area;
    GetWindowRect(control.handle, &area);
    MapWindowPoints(nullptr, handle, reinterpret_cast<POINT*>(&area), 2);
    SetParent(control.handle, container->handle);
    SetWindowPos(control.handle, nullptr, area.left, area.top, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

// 7. Among siblings the first of the definition lies on top.
void StackFirstOnTop(LoadedWindow& window) {
  for (auto it = window.controls.rbegin(); it != window.controls.rend(); ++it) {
    if (it->handle == nullptr)
      continue;
    SetWindowPos(it->handle, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  }
}

// 8. Visible ones shown without activation: visible flag, page 0 only.
void ShowVisibleControls(LoadedWindow& window) {
  for (LoadedControl& control : window.controls) {
    if (control.handle == nullptr)
      continue;
    bool firstPage = true;
    if (control.definition->parentId != 0) {
      if (LoadedControl* container = FindContainer(window, control.definition->parentId)) {
        firstPage = PageOfChild(*container->definition, control.definition->id) == 0;
      }
    }
    bool show =
        control.visibleFlag && firstPage && control.definition->kind != ControlKind::kComponent;
    ShowWindow(control.handle, show ? SW_SHOWNA : SW_HIDE);
  }
}

// 10, 11. Each container's current page, the focus kept where it was.
void SelectCurrentPages(LoadedWindow& window) {
  HWND focusBefore = GetFocus();
  for (LoadedControl& control : window.controls) {
    if (control.definition->kind == ControlKind::kTabContainer && control.handle != nullptr) {
      SelectPage(window, control, control.currentPage);
    }
  }
  if (GetFocus() != focusBefore && focusBefore != nullptr && IsWindow(focusBefore)) {
    SetFocus(focusBefore);
  }
}

}  // namespace

HWND LoadWindow(std::uint32_t windowId, std::uint32_t componentId) {
  const WindowDefinition* definition = FindDefinition(windowId, componentId);
  if (definition == nullptr)
    return nullptr;
  if (LoadedWindow* existing = FindLoadedWindow(windowId))
    return existing->handle;

  LoadedWindow* window = NewWindowOf(definition);
  HWND handle = CreateFormWindow(*window);
  if (handle == nullptr) {
    DeleteLoadedWindow(window);
    return nullptr;
  }
  Runtime().loaded.push_back(window);

  // 3. Icons and font.
  SetIcons(handle, definition->iconResource);
  HFONT font = FormFont();
  SendMessageW(handle, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);

  CreateControls(*window, handle, font);
  MoveIntoContainers(*window, handle);
  StackFirstOnTop(*window);
  ShowVisibleControls(*window);

  // 9. The window shown normally, which activates it (and focuses a control).
  if (definition->visible)
    ShowWindow(handle, SW_SHOW);

  SelectCurrentPages(*window);
  return handle;
}
