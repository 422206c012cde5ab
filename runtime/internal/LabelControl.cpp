/*
 * Replaces the behaviour of a system static with the runtime's own label painting. AdoptLabel
 * installs LabelProcedure and keeps the static's procedure in one variable shared by all labels.
 * The font lives in GWLP_USERDATA, so WM_SETFONT has to come after the adoption: a font sent
 * earlier went to the static's procedure and is not seen here.
 */
#include "runtime/internal/LabelControl.h"

#include <string>

#include "win/GdiScopes.h"

namespace {

// The static class's own procedure (one for every static of the process),
// kept from the first label adopted.
WNDPROC staticProcedure = nullptr;

UINT AlignmentOf(HWND label) {
  // The mask removes SS_CENTERIMAGE and the general window styles, which would otherwise spoil the
  // comparison.
  const LONG type = GetWindowLongW(label, GWL_STYLE) & SS_TYPEMASK;
  return type == SS_CENTER ? DT_CENTER : DT_LEFT;
}

HFONT FontOf(HWND label) {
  return reinterpret_cast<HFONT>(GetWindowLongPtrW(label, GWLP_USERDATA));
}

void PaintLabel(HWND label) {
  const PaintScope paint(label);
  HDC dc = paint.Dc();
  RECT client;
  GetClientRect(label, &client);
  FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
  int length = GetWindowTextLengthW(label);
  // One unit more than the length, for the terminator that GetWindowTextW writes but does not
  // count.
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  length = GetWindowTextW(label, text.data(), length + 1);
  const SelectedObject selected(dc, FontOf(label));
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, RGB(0, 0, 0));
  DrawTextW(dc, text.c_str(), length, &client,
            DT_SINGLELINE | DT_VCENTER | DT_NOCLIP | AlignmentOf(label));
}

LRESULT CALLBACK LabelProcedure(HWND label, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT:
      PaintLabel(label);
      return 0;
    case WM_ERASEBKGND:
      // Reports the background as erased, because PaintLabel fills the whole client area itself;
      // erasing first would only add flicker.
      return 1;
    case WM_SETFONT:
      // Only the handle is kept, neither copied nor deleted, so the sender must keep the font
      // alive while the label can paint.
      SetWindowLongPtrW(label, GWLP_USERDATA, static_cast<LONG_PTR>(wParam));
      if (LOWORD(lParam))
        InvalidateRect(label, nullptr, TRUE);
      return 0;
    case WM_GETFONT:
      return GetWindowLongPtrW(label, GWLP_USERDATA);
    case WM_SETTEXT: {
      // DefWindowProcW stores the text, which PaintLabel reads back with GetWindowTextW.
      const LRESULT result = DefWindowProcW(label, message, wParam, lParam);
      InvalidateRect(label, nullptr, TRUE);
      return result;
    }
    case WM_GETDLGCODE:
    case WM_NCDESTROY:
      return CallWindowProcW(staticProcedure, label, message, wParam, lParam);
    default:
      return DefWindowProcW(label, message, wParam, lParam);
  }
}

}  // namespace

DWORD LabelStyle(TextAlignment alignment) {
  return (alignment == TextAlignment::kCenter ? SS_CENTER : SS_LEFT) | SS_CENTERIMAGE;
}

void AdoptLabel(HWND label) {
  const auto previous = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrW(label, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&LabelProcedure)));
  // A label adopted twice yields LabelProcedure as the previous one; keeping that would make the
  // forwarded messages recurse.
  if (previous != nullptr && previous != &LabelProcedure)
    staticProcedure = previous;
}
