#include "zipcomponent/ZipComponentWindow.h"

#include <new>

#include "zipcomponent/HostLink.h"

// The module the component is linked into: its window class and its
// bitmap resource belong to it.
extern "C" IMAGE_DOS_HEADER __ImageBase;

namespace {

constexpr char kWindowClassName[] = "NorvaneZipComponentWindow";

// The object whose window CreateWindowExA is making right now. Should the
// creation fail after WM_NCCREATE, the window's WM_NCDESTROY arrives before
// CreateWindowExA returns; the object then belongs to CreateComponentWindow,
// which deletes it, and the host is told nothing of a control it never got.
ZipComponentWindow* objectInCreation = nullptr;

HINSTANCE ComponentModule() {
  return reinterpret_cast<HINSTANCE>(&__ImageBase);
}

ZipComponentWindow* ObjectOf(HWND window) {
  return reinterpret_cast<ZipComponentWindow*>(GetWindowLongPtrA(window, GWLP_USERDATA));
}

void OnComponentWindowDestroyed(ZipComponentWindow* object) {
  HostNotify(kControlDestroyed, object->windowId, object->controlId);
  delete object;
}

class PaintScope {
 public:
  explicit PaintScope(HWND window) : window(window), dc(BeginPaint(window, &paint)) {}
  ~PaintScope() { EndPaint(window, &paint); }
  PaintScope(const PaintScope&) = delete;
  PaintScope& operator=(const PaintScope&) = delete;
  HDC Dc() const { return dc; }

 private:
  HWND window;
  PAINTSTRUCT paint{};
  HDC dc;
};

void PaintCentredBitmap(HDC dc, const RECT& client) {
  HBITMAP bitmap = LoadBitmapA(ComponentModule(), MAKEINTRESOURCEA(kComponentBitmapResource));
  if (bitmap == nullptr) {
    return;
  }
  BITMAP info{};
  HDC memoryDc = CreateCompatibleDC(dc);
  if (memoryDc != nullptr && GetObjectA(bitmap, sizeof(info), &info) != 0) {
    HGDIOBJ previous = SelectObject(memoryDc, bitmap);
    // Both halves truncate toward zero, also when the bitmap is the larger.
    const int left = (client.right - info.bmWidth) / 2;
    const int top = (client.bottom - info.bmHeight) / 2;
    BitBlt(dc, left, top, info.bmWidth, info.bmHeight, memoryDc, 0, 0, SRCCOPY);
    SelectObject(memoryDc, previous);
  }
  if (memoryDc != nullptr) {
    DeleteDC(memoryDc);
  }
  DeleteObject(bitmap);
}

void Paint(HWND window) {
  PaintScope scope(window);
  if (scope.Dc() == nullptr) {
    return;
  }
  RECT client{};
  GetClientRect(window, &client);
  HBRUSH background = CreateSolidBrush(kComponentBackground);
  if (background != nullptr) {
    FillRect(scope.Dc(), &client, background);
    DeleteObject(background);
  }
  PaintCentredBitmap(scope.Dc(), client);
}

LRESULT CALLBACK ComponentWindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_NCCREATE: {
      auto* object = static_cast<ZipComponentWindow*>(
          reinterpret_cast<const CREATESTRUCTA*>(lParam)->lpCreateParams);
      object->base.handle = window;
      SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(object));
      break;
    }
    case WM_PAINT:
      Paint(window);
      return 0;
    case WM_NCDESTROY: {
      const LRESULT result = DefWindowProcA(window, message, wParam, lParam);
      ZipComponentWindow* object = ObjectOf(window);
      SetWindowLongPtrA(window, GWLP_USERDATA, 0);
      if (object != nullptr) {
        object->base.handle = nullptr;
        if (object != objectInCreation) {
          OnComponentWindowDestroyed(object);
        }
      }
      return result;
    }
    default:
      break;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

bool EnsureWindowClass() {
  WNDCLASSA windowClass{};
  if (GetClassInfoA(ComponentModule(), kWindowClassName, &windowClass)) {
    return true;
  }
  windowClass.style = CS_DBLCLKS;
  windowClass.lpfnWndProc = &ComponentWindowProcedure;
  windowClass.hInstance = ComponentModule();
  windowClass.lpszClassName = kWindowClassName;
  return RegisterClassA(&windowClass) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

}  // namespace

ComponentWindow* __stdcall CreateComponentWindow(std::uint32_t, std::uint32_t, std::uint32_t style,
                                                 std::uint32_t parent, std::uint32_t, std::uint32_t,
                                                 std::uint32_t x, std::uint32_t y,
                                                 std::uint32_t width, std::uint32_t height,
                                                 std::uint32_t windowId, std::uint32_t controlId,
                                                 std::uint32_t, std::uint32_t) {
  auto* object = new (std::nothrow) ZipComponentWindow{};
  if (object == nullptr) {
    return nullptr;
  }
  object->windowId = windowId;
  object->controlId = controlId;
  if (!EnsureWindowClass()) {
    delete object;
    return nullptr;
  }
  objectInCreation = object;
  HWND window = CreateWindowExA(0, kWindowClassName, nullptr, style | kComponentWindowStyleBits,
                                static_cast<int>(x), static_cast<int>(y), static_cast<int>(width),
                                static_cast<int>(height), reinterpret_cast<HWND>(parent), nullptr,
                                ComponentModule(), object);
  objectInCreation = nullptr;
  if (window == nullptr) {
    delete object;
    return nullptr;
  }
  return &object->base;
}
