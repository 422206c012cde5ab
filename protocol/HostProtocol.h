#pragma once
// The protocol between a form-hosted component (the ZIP component) and the
// GUI runtime that hosts it: notification codes, the event record, argument
// cells, the component window object's common part, and the routine types.
// Every routine crosses the boundary with __stdcall; every value is 32 bits
// wide (this is a 32-bit protocol: addresses travel as 32-bit values).

#include <windows.h>

#include <cstddef>
#include <cstdint>

static_assert(sizeof(void*) == 4, "the component protocol is 32-bit");

// Codes of LibraryNotify (host to component library).
inline constexpr std::int32_t kLibraryNotifyHostRoutine = 1;  // first value: HostNotifyRoutine

// Codes of HostNotify (component to host).
inline constexpr std::int32_t kControlDestroyed = 2000;   // windowId, controlId; no answer
inline constexpr std::int32_t kFindControlObject = 2007;  // windowId, controlId; window object or 0
inline constexpr std::int32_t kRaiseControlEvent =
    2008;  // ControlEventRecord*, 0; nonzero if handled

// Type word of a text argument cell. A control reference cell carries its
// kind's own type word (the ZIP kind's: protocol/ZipKind.h).
inline constexpr std::uint32_t kTextTypeWord = 0x80000004;

// The record a component hands to the host to raise one of its events.
struct ControlEventRecord {
  std::uint32_t windowId;          // window (form) that holds the control
  std::uint32_t controlId;         // the control within that window
  std::int32_t eventIndex;         // the component's event number
  std::int32_t argumentCount;      // how many argumentValues the host reads
  std::int32_t argumentValues[5];  // the event's arguments, first first
  std::uint32_t hasReturnValue;    // set to 1 by the host when the handler gave a value
  std::int32_t returnValue;        // the handler's value, stored by the host
};
static_assert(sizeof(ControlEventRecord) == 44);
static_assert(offsetof(ControlEventRecord, windowId) == 0);
static_assert(offsetof(ControlEventRecord, controlId) == 4);
static_assert(offsetof(ControlEventRecord, eventIndex) == 8);
static_assert(offsetof(ControlEventRecord, argumentCount) == 12);
static_assert(offsetof(ControlEventRecord, argumentValues) == 16);
static_assert(offsetof(ControlEventRecord, hasReturnValue) == 36);
static_assert(offsetof(ControlEventRecord, returnValue) == 40);

// One argument (or the result) of a host call of a component operation.
struct ArgumentCell {
  std::uint32_t value[2];  // a text: its address, then 0; a control reference: windowId, controlId
  std::uint32_t typeWord;  // kTextTypeWord, or the kind's reference type word
};
static_assert(sizeof(ArgumentCell) == 12);
static_assert(offsetof(ArgumentCell, value) == 0);
static_assert(offsetof(ArgumentCell, typeWord) == 8);

// The common part of every component window object: the object a component
// answers from window creation and FindControlObject starts with it, so the
// host can reach the window it positions, shows and hides.
struct ComponentWindow {
  HWND handle;  // the component's child window; null once destroyed
};
static_assert(sizeof(ComponentWindow) == 4);

// Routine types. A routine "answers none" with a null pointer.
using HostNotifyRoutine = std::int32_t(__stdcall*)(std::int32_t code, std::uint32_t firstValue,
                                                   std::uint32_t secondValue);
using LibraryNotifyRoutine = std::int32_t(__stdcall*)(std::int32_t code, std::uint32_t firstValue,
                                                      std::uint32_t secondValue);
// Any interface routine; the interface number tells its real type.
using InterfaceRoutine = void(__stdcall*)();
using GetComponentInterfaceRoutine = InterfaceRoutine(__stdcall*)(std::int32_t interfaceNumber);

// Interface 1: create the component's window. Of the fourteen values the
// 3rd is the style, the 4th the parent HWND, the 7th to 10th x, y, width,
// height, the 11th and 12th windowId and controlId. Answers the component
// window object (starting with ComponentWindow) or null.
inline constexpr std::int32_t kCreateComponentWindowInterface = 1;
using CreateComponentWindowRoutine = ComponentWindow*(
    __stdcall*)(std::uint32_t, std::uint32_t, std::uint32_t style, std::uint32_t parent,
                std::uint32_t, std::uint32_t, std::uint32_t x, std::uint32_t y, std::uint32_t width,
                std::uint32_t height, std::uint32_t windowId, std::uint32_t controlId,
                std::uint32_t, std::uint32_t);
// Interfaces 4, 5 and 6: answered by the component; the host only calls them,
// once each after the window is made, and needs none of their answers.
inline constexpr std::int32_t kStoredSettingsInterface = 4;  // the control's stored settings
inline constexpr std::int32_t kObjectPlacedInterface = 5;    // the window object is in place
inline constexpr std::int32_t kFormBuiltInterface = 6;       // the whole form is built
using Interface4Routine = std::int32_t(__stdcall*)(std::uint32_t, std::uint32_t, std::uint32_t,
                                                   std::uint32_t* out);
using Interface5Routine = std::int32_t(__stdcall*)(std::uint32_t);
using Interface6Routine = std::int32_t(__stdcall*)(std::uint32_t, std::uint32_t, std::uint32_t);

// An operation of a component as the host calls it: the result goes into the
// first 4 bytes of *result; cell 0 is the control reference, the operation's
// own arguments follow.
using ComponentOperationRoutine = void(__stdcall*)(ArgumentCell* result, std::int32_t argumentCount,
                                                   const ArgumentCell* arguments);

struct ComponentOperation {
  const char* name;                   // GBK
  ComponentOperationRoutine routine;  // called by the host
};

// What a host needs to know of a component kind.
struct ComponentKind {
  const char* kindName;                       // GBK, e.g. "ZIP压缩"
  const char* englishTag;                     // e.g. "ZIP"
  std::uint32_t kindFlags;                    // opaque to the component
  LibraryNotifyRoutine libraryNotify;         // told the host routine at start-up
  GetComponentInterfaceRoutine getInterface;  // interface routines by number
  const ComponentOperation* operations;       // the kind's operations, in order
  std::int32_t operationCount;
};
