#include "zipcomponent/ZipComponentWindow.h"

#include <memory>
#include <new>

#include "win/GdiScopes.h"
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

// The window owned its object; the host hears of the control's end first.
void OnComponentWindowDestroyed(ZipComponentWindow* object) {
  const std::unique_ptr<ZipComponentWindow> owned(object);
  HostNotify(kControlDestroyed, owned->windowId, owned->controlId);
}

void PaintCentredBitmap(HDC dc, const RECT& client) {
  const GdiObject<HBITMAP> bitmap(
      LoadBitmapA(ComponentModule(), MAKEINTRESOURCEA(kComponentBitmapResource)));
  if (!bitmap) {
    return;
  }
  BITMAP info{};
  const MemoryDc memoryDc(dc);
  if (memoryDc && GetObjectA(bitmap.Get(), sizeof(info), &info) != 0) {
    const SelectedObject selected(memoryDc.Get(), bitmap.Get());
    // Both halves truncate toward zero, also when the bitmap is the larger.
    const int left = (client.right - info.bmWidth) / 2;
    const int top = (client.bottom - info.bmHeight) / 2;
    BitBlt(dc, left, top, info.bmWidth, info.bmHeight, memoryDc.Get(), 0, 0, SRCCOPY);
  }
}

void Paint(HWND window) {
  const PaintScope scope(window);
  if (scope.Dc() == nullptr) {
    return;
  }
  RECT client{};
  GetClientRect(window, &client);
  const GdiObject<HBRUSH> background(CreateSolidBrush(kComponentBackground));
  if (background) {
    FillRect(scope.Dc(), &client, background.Get());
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
  std::unique_ptr<ZipComponentWindow> object(new (std::nothrow) ZipComponentWindow{});
  if (object == nullptr) {
    return nullptr;
  }
  object->windowId = windowId;
  object->controlId = controlId;
  if (!EnsureWindowClass()) {
    return nullptr;
  }
  objectInCreation = object.get();
  HWND window = CreateWindowExA(0, kWindowClassName, nullptr, style | kComponentWindowStyleBits,
                                static_cast<int>(x), static_cast<int>(y), static_cast<int>(width),
                                static_cast<int>(height), reinterpret_cast<HWND>(parent), nullptr,
                                ComponentModule(), object.get());
  objectInCreation = nullptr;
  if (window == nullptr) {
    return nullptr;
  }
  // From here the window owns its object (see WM_NCDESTROY).
  return &object.release()->base;
}
