#pragma once
// The runtime's own window classes: the form (top-level window), the
// header-less tab container and the hidden window.

#include <windows.h>

inline constexpr wchar_t kFormClassName[] = L"NorvaneForm";
inline constexpr wchar_t kContainerClassName[] = L"NorvaneTabContainer";

// Container window word: the font (kept, never drawn with).
inline constexpr int kContainerFontOffset = 0;

void RegisterRuntimeWindowClasses();
HWND CreateRuntimeHiddenWindow();
