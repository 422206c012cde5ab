#pragma once
// Window definitions as plain data: what the runtime builds a window from.
// A program keeps its definitions as static tables of these records and hands
// them to InitializeRuntime. Every text is GBK (code page 936); a null text
// pointer is the empty text.
//
// Positions and sizes are in the units of a 96-DPI screen: the runtime
// builds them scaled to the system DPI (runtime/internal/DpiScale.h), and
// at 96 DPI they are pixels.

#include <cstdint>

// The kinds of control the runtime can build.
enum class ControlKind : std::uint32_t {
  kButton,        // push button
  kLabel,         // single-line text: a system static the runtime paints
  kEditBox,       // single-line edit box
  kProgressBar,   // segmented horizontal progress bar, range 0 to 100
  kTabContainer,  // header-less stack of pages, paints nothing
  kComponent,     // a hidden window made by a registered component kind
};

enum class TextAlignment : std::uint32_t {
  kLeft,
  kCenter,
};

// A handler bound to a control event. Exactly one of the three routines is
// set; the runtime calls it with the event's arguments.
struct EventHandler {
  void (*withoutArguments)() = nullptr;         // called with no arguments (clicks)
  void (*withInteger)(std::int32_t) = nullptr;  // called with the first argument
  // Called with all arguments; answers true when it gave *returnValue.
  bool (*withArguments)(const std::int32_t* values, std::int32_t count,
                        std::int32_t* returnValue) = nullptr;
};

struct EventBinding {
  std::uint32_t controlId = 0;   // the control that raises the event
  std::int32_t eventNumber = 0;  // 0 is a button's click; components number their own
  EventHandler handler;
};

struct ControlDefinition {
  std::uint32_t id = 0;        // unique within the window
  const char* name = nullptr;  // the control's form name
  ControlKind kind = ControlKind::kButton;
  const char* componentKindName = nullptr;  // kComponent: the registered kind's name; else null
  std::uint32_t parentId = 0;               // 0: the window itself; else a tab container, whose
                                            // child list gives the control's page
  std::int32_t left = 0;                    // from the parent's client corner
  std::int32_t top = 0;
  std::int32_t width = 0;
  std::int32_t height = 0;
  const char* text = nullptr;  // caption or initial text
  const char* comment = nullptr;
  const char* tag = nullptr;  // property 4
  std::int32_t cursor = 0;    // property 7; 0 is the control's ordinary cursor
  bool visible = false;       // property 5
  bool disabled = false;      // property 6
  bool tabStop = false;
  std::int32_t tabOrder = 0;                       // lower numbers take the focus first
  TextAlignment alignment = TextAlignment::kLeft;  // labels
  // A label of the same window whose text is the control's accessible name,
  // what a screen reader says for it; 0: the name the system gives it.
  std::uint32_t nameLabelId = 0;
  // Tab containers only: the children, one list in which a 0 ends every page
  // but the last; the page captions (their count is the number of pages); and
  // the page shown when the window opens.
  const std::uint32_t* childList = nullptr;
  std::int32_t childCount = 0;
  const char* const* pageCaptions = nullptr;
  std::int32_t pageCount = 0;
  std::int32_t initialPage = 0;
};

struct WindowDefinition {
  std::uint32_t windowId = 0;     // names the window in every property access
  std::uint32_t componentId = 0;  // the window's own component, named when loading
  const char* name = nullptr;
  const char* caption = nullptr;
  std::int32_t left = 0;  // stored position, used only when not centred
  std::int32_t top = 0;
  std::int32_t width = 0;  // outer size, frame and title bar of a 96-DPI window included
  std::int32_t height = 0;
  bool centred = false;                // placed in the middle of the screen when created
  const char* iconResource = nullptr;  // icon group resource name for the large and small icons
  bool visible = false;
  bool disabled = false;
  bool tabStop = false;
  // In definition order, which is also the stacking order among siblings:
  // the first lies on top. Controls are created in the reverse order.
  const ControlDefinition* controls = nullptr;
  std::int32_t controlCount = 0;
  const EventBinding* bindings = nullptr;
  std::int32_t bindingCount = 0;
};
