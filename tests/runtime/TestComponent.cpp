/*
 * Plays a component library inside the test process: GetInterface hands out routines by number,
 * one of them makes a real child window, and the calls are recorded in the single log behind
 * TestLog. LibraryNotify must have received the host routine before a window goes, or the host is
 * not told. An object made by CreateComponentWindow lives as long as its window and is freed by
 * the window procedure.
 */
#include "tests/runtime/TestComponent.h"

namespace {

constexpr wchar_t kClassName[] = L"NorvaneTestComponent";

struct TestComponentObject {
  ComponentWindow base;
  std::uint32_t windowId;
  std::uint32_t controlId;
};

LRESULT CALLBACK ComponentProcedure(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
  // The object arrives as the creation parameter and is kept in the window's user data, where the
  // destruction branch finds it.
  if (message == WM_NCCREATE) {
    auto* object =
        static_cast<TestComponentObject*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
    SetWindowLongPtrW(handle, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(object));
  }
  if (message == WM_NCDESTROY) {
    auto* object = reinterpret_cast<TestComponentObject*>(GetWindowLongPtrW(handle, GWLP_USERDATA));
    if (object != nullptr) {
      // Cleared before the host is called, so a host looking at the object during the notice finds
      // no window. The object itself must stay alive until that call returns.
      object->base.handle = nullptr;
      if (TestLog().host != nullptr) {
        TestLog().host(kControlDestroyed, object->windowId, object->controlId);
      }
      ++TestLog().destroyedNotices;
      delete object;
    }
  }
  return DefWindowProcW(handle, message, wParam, lParam);
}

std::int32_t __stdcall LibraryNotify(std::int32_t code, std::uint32_t firstValue, std::uint32_t) {
  TestLog().libraryCodes.push_back(code);
  if (code != kLibraryNotifyHostRoutine)
    return -1;
  // The routine's address travels as a 32-bit value, so this relies on 32-bit pointers.
  TestLog().host = reinterpret_cast<HostNotifyRoutine>(firstValue);
  return 0;
}

ComponentWindow* __stdcall CreateComponentWindow(
    std::uint32_t v1, std::uint32_t v2, std::uint32_t style, std::uint32_t parent, std::uint32_t v5,
    std::uint32_t v6, std::uint32_t x, std::uint32_t y, std::uint32_t width, std::uint32_t height,
    std::uint32_t windowId, std::uint32_t controlId, std::uint32_t v13, std::uint32_t v14) {
  TestComponentLog& log = TestLog();
  // Kept in parameter order, so tests find windowId at index 10 and controlId at index 11.
  const std::uint32_t values[14] = {v1, v2,    style,  parent,   v5,        v6,  x,
                                    y,  width, height, windowId, controlId, v13, v14};
  for (int i = 0; i < 14; ++i)
    log.creationValues[i] = values[i];
  ++log.creations;
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof(windowClass);
  windowClass.lpfnWndProc = ComponentProcedure;
  windowClass.hInstance = GetModuleHandleW(nullptr);
  windowClass.lpszClassName = kClassName;
  // Runs for every creation. Once the class exists, registering fails and changes nothing, so the
  // result is not looked at.
  RegisterClassExW(&windowClass);
  auto* object = new TestComponentObject{{nullptr}, windowId, controlId};
  object->base.handle =
      CreateWindowExW(0, kClassName, L"", style | WS_CHILD | WS_CLIPSIBLINGS, static_cast<int>(x),
                      static_cast<int>(y), static_cast<int>(width), static_cast<int>(height),
                      reinterpret_cast<HWND>(parent), nullptr, GetModuleHandleW(nullptr), object);
  if (object->base.handle == nullptr) {
    delete object;
    return nullptr;
  }
  return &object->base;
}

std::int32_t __stdcall Interface4(std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t* out) {
  TestLog().interfaceCalls.push_back(4);
  if (out != nullptr)
    *out = 0;
  return 0;
}
std::int32_t __stdcall Interface5(std::uint32_t object) {
  TestLog().interfaceCalls.push_back(5);
  TestLog().placedObject = object;
  return 0;
}
std::int32_t __stdcall Interface6(std::uint32_t, std::uint32_t, std::uint32_t) {
  TestLog().interfaceCalls.push_back(6);
  return 0;
}

// The routines have different signatures but share one return type, so the caller must cast back
// to the real one before calling. Other numbers give null.
InterfaceRoutine __stdcall GetInterface(std::int32_t number) {
  switch (number) {
    case 1:
      return reinterpret_cast<InterfaceRoutine>(&CreateComponentWindow);
    case 4:
      return reinterpret_cast<InterfaceRoutine>(&Interface4);
    case 5:
      return reinterpret_cast<InterfaceRoutine>(&Interface5);
    case 6:
      return reinterpret_cast<InterfaceRoutine>(&Interface6);
    default:
      return nullptr;
  }
}

void __stdcall RecordOperation(ArgumentCell* result, std::int32_t count,
                               const ArgumentCell* cells) {
  TestComponentLog& log = TestLog();
  log.argumentCount = count;
  log.cells.assign(cells, cells + count);
  log.texts.clear();
  // Cell 0 gets no text, so texts[0] belongs to cells[1]. Each later cell must hold a text pointer
  // or null in its first value.
  for (std::int32_t i = 1; i < count; ++i) {
    const char* text = reinterpret_cast<const char*>(cells[i].value[0]);
    log.texts.push_back(text != nullptr ? text : "<null>");
  }
  result->value[0] = 77;
}

// MakeTestComponentKind gives the number of entries as a literal 1; a second operation needs that
// raised.
const ComponentOperation kOperations[] = {{"Record", &RecordOperation}};

}  // namespace

TestComponentLog& TestLog() {
  // Lives for the whole process, so lists and counters carry over from one test to the next unless
  // a test resets them.
  static TestComponentLog log;
  return log;
}

ComponentKind MakeTestComponentKind(const char* kindName) {
  return ComponentKind{kindName, "TEST", 0x8040, &LibraryNotify, &GetInterface, kOperations, 1};
}
