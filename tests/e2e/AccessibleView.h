#pragma once
// What a screen reader learns of a window from the system's accessibility
// objects, asked from this process as a reader asks: AccessibleObjectFromWindow
// for the window's client object (the window's own object when it serves one
// through WM_GETOBJECT, else oleacc's proxy for the window's class), then
// that object's name, value, role and state (CHILDID_SELF). The calling
// thread must have COM initialised.

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

namespace e2e {

struct AccessibleFacts {
  bool object = false;               // AccessibleObjectFromWindow gave an object
  std::optional<std::wstring> name;  // empty: none given (S_FALSE, a failure, a null text)
  std::optional<std::wstring> value;
  std::optional<long> role;   // ROLE_SYSTEM_*
  std::optional<long> state;  // STATE_SYSTEM_* bits
};

AccessibleFacts AskAccessible(HWND window);

// One line for a test's log: class, name, role, value and state.
std::string DescribeAccessible(HWND window, const AccessibleFacts& facts);

// The window's visible child windows at any depth, in window order.
std::vector<HWND> VisibleDescendants(HWND window);

// Whether the process has the module (a file name such as L"oleacc.dll",
// compared without case) loaded; empty when its modules cannot be read.
std::optional<bool> ProcessHasModule(DWORD processId, const wchar_t* moduleName);

}  // namespace e2e
