#pragma once
// A small window definition that exercises the runtime: a two-page
// container, buttons with different tab orders, a disabled button, an edit
// box shorter than a line, a bar, a label, a control whose visible flag is
// off, and a test component with three events (one with a value-giving
// handler, one with an integer handler, one unbound).

#include <cstdint>
#include <vector>

#include "runtime/FormDefinition.h"

inline constexpr std::uint32_t kTestWindowId = 0x100;
inline constexpr std::uint32_t kTestWindowComponentId = 0x101;
inline constexpr std::uint32_t kButtonA = 0x201;    // page 0, tab order 1, click bound
inline constexpr std::uint32_t kEdit = 0x202;       // page 0, tab order 0, 8 pixels tall,
                                                    // named by kLabel
inline constexpr std::uint32_t kButtonC = 0x203;    // page 0, tab order 0
inline constexpr std::uint32_t kButtonD = 0x204;    // on the window, disabled
inline constexpr std::uint32_t kBar = 0x205;        // page 1
inline constexpr std::uint32_t kButtonE = 0x206;    // page 1
inline constexpr std::uint32_t kLabel = 0x207;      // page 1
inline constexpr std::uint32_t kButtonF = 0x208;    // page 1, visible flag off
inline constexpr std::uint32_t kContainer = 0x209;  // two pages
inline constexpr std::uint32_t kComponent = 0x20A;  // the test component
inline constexpr char kTestKindName[] = "TestKind";

// A second window whose one control is of a component kind nobody
// registered.
inline constexpr std::uint32_t kUnregisteredKindWindowId = 0x300;
inline constexpr std::uint32_t kUnregisteredKindWindowComponentId = 0x301;

inline constexpr std::int32_t kValueEvent = 1;    // handler gives sum of arguments + 1000
inline constexpr std::int32_t kIntegerEvent = 2;  // handler takes one integer, gives nothing
inline constexpr std::int32_t kUnboundEvent = 3;

struct TestHandlerLog {
  int clicks = 0;
  std::vector<std::int32_t> valueArguments;  // the last value-event call
  std::vector<std::int32_t> integers;        // every integer-event call
  bool endProgramOnClick = false;            // child role: click ends with code 3
  // Child role: the click destroys the window (the last one, so the quit
  // message is posted) and then reads a property of it.
  bool closeThenTouchOnClick = false;
};

TestHandlerLog& HandlerLog();

const WindowDefinition& TestWindowDefinition();

// Initialises the runtime once per process with the two test windows and
// the test kind.
void EnsureTestRuntime();
