#pragma once
// The runtime's own window classes: the form (top-level window), the
// header-less tab container, the self-painted label and the hidden window.

#include <windows.h>

inline constexpr wchar_t kFormClassName[] = L"NorvaneForm";
inline constexpr wchar_t kContainerClassName[] = L"NorvaneTabContainer";
inline constexpr wchar_t kLabelClassName[] = L"NorvaneLabel";

// Label window words: the font and the DT_ alignment flag.
inline constexpr int kLabelFontOffset = 0;
inline constexpr int kLabelAlignmentOffset = sizeof(LONG_PTR);

// Container window word: the font (kept, never drawn with).
inline constexpr int kContainerFontOffset = 0;

void RegisterRuntimeWindowClasses();
HWND CreateRuntimeHiddenWindow();
