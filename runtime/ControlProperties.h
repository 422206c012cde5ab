#pragma once
// Property reads and writes by number on the controls of loaded windows.
// Numbers 0 to 7 are common to every control: 0 left, 1 top, 2 width,
// 3 height (from the parent's client corner), 4 tag (text),
// 5 visible, 6 disabled (0 or 1), 7 mouse cursor (kept, 0 the ordinary one).
// Kinds add: edit box 8 text; tab container 12 current page; progress bar
// 13 position. The window's own component offers 0 to 3 (outer rectangle
// on the screen), 5 and 6. Placements are in definition units, the 96-DPI
// units of the window definitions, whatever the system DPI: the runtime
// converts them to and from pixels as it converts the definitions, so a
// handler places controls in the units of its tables. At 96 DPI they are
// pixels.
// A read or write on a window that is not loaded, on a control it lacks, or
// of a number the control does not offer (or in the wrong type) is a fatal
// error of the runtime.
// Writes of 12 and 13 repaint the affected controls before they return,
// without dispatching any message, so the change shows while a handler
// keeps the thread.

#include <cstdint>

#include "text/ByteBlock.h"

inline constexpr std::int32_t kLeftProperty = 0;
inline constexpr std::int32_t kTopProperty = 1;
inline constexpr std::int32_t kWidthProperty = 2;
inline constexpr std::int32_t kHeightProperty = 3;
inline constexpr std::int32_t kTagProperty = 4;
inline constexpr std::int32_t kVisibleProperty = 5;
inline constexpr std::int32_t kDisabledProperty = 6;
inline constexpr std::int32_t kCursorProperty = 7;
inline constexpr std::int32_t kEditTextProperty = 8;
inline constexpr std::int32_t kCurrentPageProperty = 12;
inline constexpr std::int32_t kBarPositionProperty = 13;

// The edit box's text is exchanged as GBK, converted from and to the box's
// UTF-16 with code page 936 whatever the process code page: a character GBK
// cannot hold reads as "?", never as a look-alike (no Windows file name
// holds "?"). The tag is kept as given.
AnsiText ReadTextProperty(std::uint32_t windowId, std::uint32_t controlId, std::int32_t number);
void WriteTextProperty(std::uint32_t windowId, std::uint32_t controlId, std::int32_t number,
                       const AnsiText& value);

// Page writes clamp to the pages that exist (below 0: 0; past the last: the
// last), hide the other pages' controls, show the current page's visible
// ones without activating them and leave the focus where it is. Position
// writes clamp to 0..32767 and show the position clamped to the bar's range.
std::int32_t ReadIntegerProperty(std::uint32_t windowId, std::uint32_t controlId,
                                 std::int32_t number);
void WriteIntegerProperty(std::uint32_t windowId, std::uint32_t controlId, std::int32_t number,
                          std::int32_t value);
