/*
 * Constant tables describe two test windows, their controls and the handlers bound to their
 * events, and EnsureTestRuntime passes them to the runtime together with one component kind.
 * Events then come back through the bindings to the handlers here, which write into the single log
 * behind HandlerLog. Tests read their results from that log, and also set flags in it beforehand
 * to choose what a click does.
 */
#include "tests/runtime/TestWindow.h"

#include <iterator>

#include "runtime/ControlProperties.h"
#include "runtime/FormRuntime.h"
#include "tests/runtime/TestComponent.h"

namespace {

void OnButtonAClicked() {
  // Counted first, so the click is in the log even if a branch below ends the program.
  ++HandlerLog().clicks;
  if (HandlerLog().endProgramOnClick)
    EndProgram(3);
  if (HandlerLog().closeThenTouchOnClick) {
    // The handle is looked up by id while the window still exists. The read after it then names a
    // control whose window is gone, from inside that control's own handler.
    DestroyWindow(LoadedWindowHandle(kTestWindowId));
    ReadIntegerProperty(kTestWindowId, kButtonA, kLeftProperty);
  }
}

bool OnValueEvent(const std::int32_t* values, std::int32_t count, std::int32_t* returnValue) {
  HandlerLog().valueArguments.assign(values, values + count);
  // Starting at 1000 keeps the answer apart from a plain zero: arguments 2 and 3 give 1005, and no
  // arguments give 1000.
  std::int32_t sum = 1000;
  for (std::int32_t i = 0; i < count; ++i)
    sum += values[i];
  *returnValue = sum;
  return true;
}

// Appends, unlike the value handler, which keeps only its last call.
void OnIntegerEvent(std::int32_t value) {
  HandlerLog().integers.push_back(value);
}

// The 0 divides the pages: A, edit and C come before it on page 0; bar, E, label and F after it on
// page 1. The 0 counts as an entry in childCount.
constexpr std::uint32_t kChildren[] = {kButtonA, kEdit,    kButtonC, 0,
                                       kBar,     kButtonE, kLabel,   kButtonF};
constexpr const char* kCaptions[] = {"one", "two"};

// Children name their container by id, and the container's own row comes after them, so the table
// does not put parents first. A and bar share the position 10, 10, as do edit and E at 10, 40,
// because they sit on different pages. Fields left out keep the defaults of ControlDefinition; C,
// for example, sets no tabOrder.
constexpr ControlDefinition kControls[] = {
    {.id = kButtonA,
     .name = "A",
     .kind = ControlKind::kButton,
     .parentId = kContainer,
     .left = 10,
     .top = 10,
     .width = 60,
     .height = 24,
     .text = "A",
     .visible = true,
     .tabStop = true,
     .tabOrder = 1},
    {.id = kEdit,
     .name = "edit",
     .kind = ControlKind::kEditBox,
     .parentId = kContainer,
     .left = 10,
     .top = 40,
     .width = 120,
     .height = 8,
     .text = "",
     .visible = true,
     .tabStop = true,
     .nameLabelId = kLabel},
    {.id = kButtonC,
     .name = "C",
     .kind = ControlKind::kButton,
     .parentId = kContainer,
     .left = 10,
     .top = 70,
     .width = 60,
     .height = 24,
     .text = "C",
     .visible = true,
     .tabStop = true},
    {.id = kButtonD,
     .name = "D",
     .kind = ControlKind::kButton,
     .parentId = 0,
     .left = 200,
     .top = 120,
     .width = 60,
     .height = 24,
     .text = "D",
     .visible = true,
     .disabled = true,
     .tabStop = true},
    {.id = kBar,
     .name = "bar",
     .kind = ControlKind::kProgressBar,
     .parentId = kContainer,
     .left = 10,
     .top = 10,
     .width = 150,
     .height = 20,
     .visible = true},
    {.id = kButtonE,
     .name = "E",
     .kind = ControlKind::kButton,
     .parentId = kContainer,
     .left = 10,
     .top = 40,
     .width = 60,
     .height = 24,
     .text = "E",
     .visible = true,
     .tabStop = true},
    {.id = kLabel,
     .name = "label",
     .kind = ControlKind::kLabel,
     .parentId = kContainer,
     .left = 10,
     .top = 70,
     .width = 100,
     .height = 20,
     .text = "label",
     .visible = true},
    {.id = kButtonF,
     .name = "F",
     .kind = ControlKind::kButton,
     .parentId = kContainer,
     .left = 80,
     .top = 40,
     .width = 60,
     .height = 24,
     .text = "F",
     .visible = false,
     .tabStop = true},
    {.id = kContainer,
     .name = "pages",
     .kind = ControlKind::kTabContainer,
     .parentId = 0,
     .left = 5,
     .top = 6,
     .width = 180,
     .height = 110,
     .visible = true,
     .childList = kChildren,
     .childCount = static_cast<std::int32_t>(std::size(kChildren)),
     .pageCaptions = kCaptions,
     .pageCount = 2},
    {.id = kComponent,
     .name = "component",
     .kind = ControlKind::kComponent,
     .componentKindName = kTestKindName,
     .parentId = 0,
     .left = 220,
     .top = 20,
     .width = 26,
     .height = 27,
     .visible = true},
};

// The designator picks the handler's form and must match the function's signature. The component's
// third event, kUnboundEvent, has no row here, which is what makes it unbound.
constexpr EventBinding kBindings[] = {
    {kButtonA, 0, {.withoutArguments = OnButtonAClicked}},
    {kComponent, kValueEvent, {.withArguments = OnValueEvent}},
    {kComponent, kIntegerEvent, {.withInteger = OnIntegerEvent}},
};

// Points at the tables above instead of holding them. The counts come from std::size, so an added
// control or binding is taken in without another edit.
constexpr WindowDefinition kWindow = {
    .windowId = kTestWindowId,
    .componentId = kTestWindowComponentId,
    .name = "TestWindow",
    .caption = "Runtime test",
    .left = 30,
    .top = 40,
    .width = 300,
    .height = 200,
    .visible = true,
    .controls = kControls,
    .controlCount = static_cast<std::int32_t>(std::size(kControls)),
    .bindings = kBindings,
    .bindingCount = static_cast<std::int32_t>(std::size(kBindings))};

// The kind name must stay different from kTestKindName, the one name EnsureTestRuntime registers,
// or this window would no longer have an unknown kind.
constexpr ControlDefinition kUnregisteredKindControls[] = {
    {.id = 0x302,
     .name = "orphan",
     .kind = ControlKind::kComponent,
     .componentKindName = "MissingKind",
     .left = 10,
     .top = 10,
     .width = 20,
     .height = 20},
};

constexpr WindowDefinition kUnregisteredKindWindow = {
    .windowId = kUnregisteredKindWindowId,
    .componentId = kUnregisteredKindWindowComponentId,
    .name = "UnregisteredKindWindow",
    .caption = "Unregistered kind",
    .width = 200,
    .height = 100,
    .visible = true,
    .controls = kUnregisteredKindControls,
    .controlCount = static_cast<std::int32_t>(std::size(kUnregisteredKindControls))};

}  // namespace

// Shared by all tests of the process, so a click flag set by one test stays on until it is
// cleared.
TestHandlerLog& HandlerLog() {
  static TestHandlerLog log;
  return log;
}

const WindowDefinition& TestWindowDefinition() {
  return kWindow;
}

void EnsureTestRuntime() {
  // Static, like the two arrays below, because the setup passes pointers to them. The kind comes
  // before the array that takes its address.
  static const ComponentKind kind = MakeTestComponentKind(kTestKindName);
  static const RegisteredComponentKind components[] = {{&kind, kTestReferenceTypeWord}};
  // Both windows are registered, though TestWindowDefinition gives out only the first; the second
  // is reached by its id.
  static const WindowDefinition* windows[] = {&kWindow, &kUnregisteredKindWindow};
  // Each call passes the same static tables. The final 1 is the number of entries in components
  // and has to grow with that array.
  InitializeRuntime(
      RuntimeSetup{windows, static_cast<std::int32_t>(std::size(windows)), components, 1});
}
