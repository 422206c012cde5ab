// The host side of the component protocol, against the test component.
#include <windows.h>

#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "runtime/ComponentHost.h"
#include "runtime/FormRuntime.h"
#include "tests/runtime/ChildProcess.h"
#include "tests/runtime/TestComponent.h"
#include "tests/runtime/TestWindow.h"

namespace {

// Loads the test window with its component afresh for each test. The handler log is reset each
// time but TestLog is not, so tests compare its counters with values taken beforehand or look only
// at its newest entries.
class ComponentHost : public testing::Test {
 protected:
  void SetUp() override {
    EnsureTestRuntime();
    // Cleared before the window loads, so whatever the handlers record during loading is kept.
    HandlerLog() = TestHandlerLog{};
    form = LoadWindow(kTestWindowId, kTestWindowComponentId);
    ASSERT_NE(form, nullptr);
  }
  void TearDown() override {
    // Some tests destroy the form, or its component, themselves.
    if (IsWindow(form))
      DestroyWindow(form);
    PumpPendingMessages();
  }
  // Calls the host through the pointer that the test component was given, the way a component
  // would, not by naming HostNotification. SetUp must have started the runtime first.
  static std::int32_t Notify(std::int32_t code, std::uint32_t first, std::uint32_t second) {
    return TestLog().host(code, first, second);
  }
  HWND form = nullptr;
};

TEST_F(ComponentHost, HandsItsRoutineToTheLibraryOnceAtStartUp) {
  ASSERT_FALSE(TestLog().libraryCodes.empty());
  EXPECT_EQ(TestLog().libraryCodes.front(), kLibraryNotifyHostRoutine);
  EXPECT_EQ(TestLog().host, &HostNotification);
}

TEST_F(ComponentHost, CreatesTheComponentWindowWithTheFourteenValues) {
  const std::uint32_t* values = TestLog().creationValues;
  EXPECT_EQ(values[2], static_cast<std::uint32_t>(WS_CHILD | WS_CLIPSIBLINGS));
  // Handles and object addresses travel as 32-bit integers in this protocol, so these casts need a
  // 32-bit build.
  EXPECT_EQ(values[3], reinterpret_cast<std::uint32_t>(form));
  EXPECT_EQ(values[6], 220u);
  EXPECT_EQ(values[7], 20u);
  EXPECT_EQ(values[8], 26u);
  EXPECT_EQ(values[9], 27u);
  EXPECT_EQ(values[10], kTestWindowId);
  EXPECT_EQ(values[11], kComponent);
  for (int unused : {0, 1, 4, 5, 12, 13})
    EXPECT_EQ(values[unused], 0u) << unused;
  // Interfaces 4, 5, 6 follow each creation; 5 gets the object.
  const std::vector<std::int32_t>& calls = TestLog().interfaceCalls;
  // Guards the end() - 3 below. Only the last three calls are compared, because earlier tests may
  // have created components too.
  ASSERT_GE(calls.size(), 3u);
  EXPECT_EQ(std::vector<std::int32_t>(calls.end() - 3, calls.end()),
            (std::vector<std::int32_t>{4, 5, 6}));
  EXPECT_EQ(TestLog().placedObject,
            static_cast<std::uint32_t>(Notify(kFindControlObject, kTestWindowId, kComponent)));
  // Its visible flag is on, yet a component is never shown.
  EXPECT_FALSE(IsWindowVisible(ControlHandle(kTestWindowId, kComponent)));
}

TEST_F(ComponentHost, FindsTheObjectOfALoadedComponentOnly) {
  // The answer is the object's address as an integer, and 0 means that there is none.
  auto* object =
      reinterpret_cast<ComponentWindow*>(Notify(kFindControlObject, kTestWindowId, kComponent));
  ASSERT_NE(object, nullptr);
  EXPECT_EQ(object->handle, ControlHandle(kTestWindowId, kComponent));
  // Each of these gets 0: a control that is not a component, an unknown control, an unknown
  // window, and an unknown notification code.
  EXPECT_EQ(Notify(kFindControlObject, kTestWindowId, kButtonA), 0);
  EXPECT_EQ(Notify(kFindControlObject, kTestWindowId, 0x999), 0);
  EXPECT_EQ(Notify(kFindControlObject, 0x999, kComponent), 0);
  EXPECT_EQ(Notify(12345, kTestWindowId, kComponent), 0);
}

TEST_F(ComponentHost, RaisesEventsToTheBoundHandlerAndWritesItsValueBack) {
  struct Case {
    std::uint32_t windowId;
    std::uint32_t controlId;
    std::int32_t event;
    std::int32_t count;
    std::int32_t answer;
    std::uint32_t hasReturnValue;
    std::int32_t returnValue;
    std::vector<std::int32_t> received;  // what the value handler saw
  };
  // The value handler answers 1000 plus the sum of its arguments: a count of 3 passes 7, -2 and 40
  // and gives 1045. A count of 9 is held to the five arguments the record has room for (1048), and
  // a negative count passes none. The integer event has a handler but no return value, so it
  // answers 1 and leaves hasReturnValue at 0.
  const Case cases[] = {
      {kTestWindowId, kComponent, kValueEvent, 1, 1, 1, 1007, {7}},
      {kTestWindowId, kComponent, kValueEvent, 3, 1, 1, 1000 + 7 - 2 + 40, {7, -2, 40}},
      {kTestWindowId, kComponent, kValueEvent, 0, 1, 1, 1000, {}},
      {kTestWindowId,
       kComponent,
       kValueEvent,
       9,
       1,
       1,
       1000 + 7 - 2 + 40 + 1 + 2,
       {7, -2, 40, 1, 2}},
      {kTestWindowId, kComponent, kValueEvent, -4, 1, 1, 1000, {}},
      {kTestWindowId, kComponent, kIntegerEvent, 1, 1, 0, 0, {}},
      {kTestWindowId, kComponent, kUnboundEvent, 1, 0, 0, 0, {}},
      {kTestWindowId, kButtonA, kValueEvent, 1, 0, 0, 0, {}},
      {0x999, kComponent, kValueEvent, 1, 0, 0, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "event " << c.event << " count " << c.count << " window "
                                    << std::hex << c.windowId << " control " << c.controlId);
    // A mark that no case passes: in the cases expecting no arguments, an empty list proves that
    // the handler ran and replaced it.
    HandlerLog().valueArguments = {-99};
    ControlEventRecord record{c.windowId, c.controlId, c.event, c.count, {7, -2, 40, 1, 2}, 0, 0};
    ControlEventRecord before = record;
    EXPECT_EQ(Notify(kRaiseControlEvent, reinterpret_cast<std::uint32_t>(&record), 0), c.answer);
    EXPECT_EQ(record.hasReturnValue, c.hasReturnValue);
    EXPECT_EQ(record.returnValue, c.returnValue);
    // An answer of 0 means that no handler ran, so the record must come back byte for byte as it
    // was sent.
    if (c.answer == 0) {
      EXPECT_EQ(std::memcmp(&record, &before, sizeof record), 0);
    }
    if (c.event == kValueEvent && c.answer == 1) {
      EXPECT_EQ(HandlerLog().valueArguments, c.received);
    }
  }
  // Just one case raises the integer event, and its handler gets the first argument, 7.
  EXPECT_EQ(HandlerLog().integers, std::vector<std::int32_t>{7});
}

TEST_F(ComponentHost, CallsAnOperationWithTheReferenceAndTextCells) {
  const std::vector<AnsiText> texts = {"C:\\temp\\Norvane.zip", "", "\xB0\xB2\xD7\xB0"};
  // Drops the cells of earlier calls, so the count below belongs to this one.
  TestLog().cells.clear();
  EXPECT_EQ(CallComponentOperation(kTestWindowId, kComponent, 0, texts), 77);
  // One reference cell naming the window and control, then one cell for each of the three texts.
  EXPECT_EQ(TestLog().argumentCount, 4);
  ASSERT_EQ(TestLog().cells.size(), 4u);
  const ArgumentCell& reference = TestLog().cells[0];
  EXPECT_EQ(reference.value[0], kTestWindowId);
  EXPECT_EQ(reference.value[1], kComponent);
  EXPECT_EQ(reference.typeWord, kTestReferenceTypeWord);
  for (std::size_t i = 1; i < 4; ++i) {
    EXPECT_EQ(TestLog().cells[i].typeWord, kTextTypeWord);
    // For a text this word must be nonzero even when the text is empty.
    EXPECT_NE(TestLog().cells[i].value[0], 0u) << "an empty text is passed as an empty text";
    EXPECT_EQ(TestLog().cells[i].value[1], 0u);
  }
  EXPECT_EQ(TestLog().texts, texts);
}

TEST_F(ComponentHost, ForgetsADestroyedComponent) {
  HWND component = ControlHandle(kTestWindowId, kComponent);
  // Taken first, since the counter runs on across tests and only the increase by one matters.
  const int notices = TestLog().destroyedNotices;
  DestroyWindow(component);
  EXPECT_EQ(TestLog().destroyedNotices, notices + 1);
  // The host must drop both the object and the window handle, or later calls would reach a
  // destroyed component.
  EXPECT_EQ(Notify(kFindControlObject, kTestWindowId, kComponent), 0);
  EXPECT_EQ(ControlHandle(kTestWindowId, kComponent), nullptr);
}

TEST_F(ComponentHost, ClosingTheFormDestroysTheComponentAndTellsTheHost) {
  const int notices = TestLog().destroyedNotices;
  // Only the form is destroyed here. Windows destroys its child windows with it, and the component
  // must still give exactly one notice.
  DestroyWindow(form);
  EXPECT_EQ(TestLog().destroyedNotices, notices + 1);
  EXPECT_EQ(Notify(kFindControlObject, kTestWindowId, kComponent), 0);
}

}  // namespace
