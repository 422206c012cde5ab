/*
 * Keeps the single process-wide state object and finds windows and controls in it by linear
 * search, by identifier or by handle. The Find functions answer null for a miss, and the Require
 * functions call them and turn that null into a fatal error. Window records live in the process
 * heap, whose handle is stored in the state when the first record is made and used again to free
 * it. The last two functions supply the text and font that the forms' GBK strings need.
 */
#include "runtime/internal/RuntimeState.h"

#include <new>

#include "runtime/internal/FatalError.h"
#include "text/TextConversion.h"

namespace {

// "窗口未加载" (window not loaded)
constexpr char kWindowNotLoaded[] = "\xB4\xB0\xBF\xDA\xCE\xB4\xBC\xD3\xD4\xD8";
// "控件不存在" (no such control)
constexpr char kNoSuchControl[] = "\xBF\xD8\xBC\xFE\xB2\xBB\xB4\xE6\xD4\xDA";

}  // namespace

RuntimeState& Runtime() {
  static RuntimeState state;
  return state;
}

LoadedWindow* FindLoadedWindow(std::uint32_t windowId) {
  for (LoadedWindow* window : Runtime().loaded) {
    if (window->definition->windowId == windowId)
      return window;
  }
  return nullptr;
}

LoadedWindow* FindLoadedWindowByHandle(HWND handle) {
  for (LoadedWindow* window : Runtime().loaded) {
    if (window->handle == handle)
      return window;
  }
  return nullptr;
}

LoadedControl* FindControl(LoadedWindow& window, std::uint32_t controlId) {
  for (LoadedControl& control : window.controls) {
    if (control.definition->id == controlId)
      return &control;
  }
  return nullptr;
}

LoadedControl* FindControlByHandle(LoadedWindow& window, HWND handle) {
  // A destroyed control keeps its record with a null handle, so searching for null would wrongly
  // match it.
  if (handle == nullptr)
    return nullptr;
  for (LoadedControl& control : window.controls) {
    if (control.handle == handle)
      return &control;
  }
  return nullptr;
}

LoadedWindow& RequireLoadedWindow(std::uint32_t windowId) {
  LoadedWindow* window = FindLoadedWindow(windowId);
  if (window == nullptr)
    FatalRuntimeError(kWindowNotLoaded);
  return *window;
}

LoadedControl& RequireControl(LoadedWindow& window, std::uint32_t controlId) {
  LoadedControl* control = FindControl(window, controlId);
  if (control == nullptr)
    FatalRuntimeError(kNoSuchControl);
  return *control;
}

LoadedWindow* NewLoadedWindow() {
  RuntimeState& state = Runtime();
  if (state.heap == nullptr)
    state.heap = GetProcessHeap();
  void* memory = HeapAlloc(state.heap, HEAP_ZERO_MEMORY, sizeof(LoadedWindow));
  if (memory == nullptr)
    FatalRuntimeError(kOutOfMemoryMessage);
  // HeapAlloc gives only raw bytes; placement new constructs the vector and clears the other
  // fields.
  return new (memory) LoadedWindow{};
}

void DeleteLoadedWindow(LoadedWindow* window) {
  if (window == nullptr)
    return;
  // HeapFree knows nothing of C++ members: without this call the controls vector and its tags
  // would leak.
  window->~LoadedWindow();
  HeapFree(Runtime().heap, 0, window);
}

std::wstring FormText(const char* gbkText) {
  if (gbkText == nullptr)
    return std::wstring();
  return GbkToWideString(AnsiText(gbkText));
}

HFONT FormFont() {
  RuntimeState& state = Runtime();
  auto stock = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
  if (state.formFont)
    return state.formFont.Get();
  LOGFONTW description{};
  if (GetObjectW(stock, sizeof(description), &description) == 0 ||
      description.lfCharSet == GB2312_CHARSET) {
    return stock;
  }
  description.lfCharSet = GB2312_CHARSET;
  description.lfFaceName[0] = L'\0';
  state.formFont.Reset(CreateFontIndirectW(&description));
  // After a failed creation formFont stays empty, so the stock font serves this time and the next
  // call tries again.
  return state.formFont ? state.formFont.Get() : stock;
}
