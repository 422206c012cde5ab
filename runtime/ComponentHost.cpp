/*
 * Carries calls both ways between the loaded windows and their component controls. Components call
 * in through HostNotification, which finds the window and control by their ids and then forgets an
 * object, answers it or passes an event on to DeliverEvent. The runtime calls out through
 * CallComponentOperation, which packs texts into argument cells. Unknown ids from a component get
 * 0, while unknown ids from the runtime's own callers are fatal.
 */
#include "runtime/ComponentHost.h"

#include <cstring>

#include "runtime/internal/FatalError.h"
#include "runtime/internal/EventDelivery.h"
#include "runtime/internal/RuntimeState.h"

namespace {

// "组件操作不存在" (no such component operation)
constexpr char kNoSuchOperation[] = "\xD7\xE9\xBC\xFE\xB2\xD9\xD7\xF7\xB2\xBB\xB4\xE6\xD4\xDA";

// The ControlEventRecord carries at most five argument values.
constexpr std::int32_t kMaxEventArguments = 5;

std::int32_t RaiseControlEvent(ControlEventRecord* record) {
  if (record == nullptr)
    return 0;
  LoadedWindow* window = FindLoadedWindow(record->windowId);
  if (window == nullptr)
    return 0;
  std::int32_t count = record->argumentCount;
  // The count comes from the component and sizes the copy below, so it is brought into 0 to 5
  // first: -1 copies nothing, 7 copies five values. A negative count would turn into a huge
  // unsigned size in memcpy.
  if (count < 0)
    count = 0;
  if (count > kMaxEventArguments)
    count = kMaxEventArguments;
  std::int32_t values[kMaxEventArguments] = {};
  std::memcpy(values, record->argumentValues, sizeof(std::int32_t) * count);
  bool hasValue = false;
  std::int32_t value = 0;
  // The handler may destroy the window: only the record is touched afterwards.
  if (!DeliverEvent(*window, record->controlId, record->eventIndex, values, count, &hasValue,
                    &value)) {
    return 0;
  }
  if (hasValue) {
    record->hasReturnValue = 1;
    record->returnValue = value;
  }
  return 1;
}

}  // namespace

std::int32_t __stdcall HostNotification(std::int32_t code, std::uint32_t firstValue,
                                        std::uint32_t secondValue) {
  switch (code) {
    case kControlDestroyed: {
      LoadedWindow* window = FindLoadedWindow(firstValue);
      LoadedControl* control = window != nullptr ? FindControl(*window, secondValue) : nullptr;
      if (control != nullptr) {
        // Both pointers are cleared together, so a later kFindControlObject for this control
        // answers 0 instead of an object that is gone.
        control->componentObject = nullptr;
        control->handle = nullptr;
      }
      return 0;
    }
    case kFindControlObject: {
      LoadedWindow* window = FindLoadedWindow(firstValue);
      LoadedControl* control = window != nullptr ? FindControl(*window, secondValue) : nullptr;
      // The object may outlive its window, so the handle is tested as well as the pointer; a null
      // handle fails IsWindow too.
      if (control == nullptr || control->componentObject == nullptr ||
          !IsWindow(control->componentObject->handle)) {
        return 0;
      }
      return static_cast<std::int32_t>(reinterpret_cast<std::uintptr_t>(control->componentObject));
    }
    case kRaiseControlEvent:
      return RaiseControlEvent(reinterpret_cast<ControlEventRecord*>(firstValue));
    default:
      return 0;
  }
}

std::int32_t CallComponentOperation(std::uint32_t windowId, std::uint32_t controlId,
                                    std::int32_t operationIndex,
                                    const std::vector<AnsiText>& arguments) {
  LoadedWindow& window = RequireLoadedWindow(windowId);
  LoadedControl& control = RequireControl(window, controlId);
  // The checks run from left to right: the kind must exist before its count is read, and the index
  // must be in range before the table is touched.
  if (control.kind == nullptr || operationIndex < 0 ||
      operationIndex >= control.kind->kind->operationCount ||
      control.kind->kind->operations[operationIndex].routine == nullptr) {
    FatalRuntimeError(kNoSuchOperation);
  }
  // One cell more than there are texts, for the control reference: two texts give three cells, and
  // the routine is told 3.
  std::vector<ArgumentCell> cells(arguments.size() + 1);
  cells[0] = ArgumentCell{{windowId, controlId}, control.kind->referenceTypeWord};
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    // The texts stay alive in `arguments` for the whole call.
    cells[i + 1] =
        ArgumentCell{{reinterpret_cast<std::uint32_t>(arguments[i].c_str()), 0}, kTextTypeWord};
  }
  ArgumentCell result{{0, 0}, 0};
  control.kind->kind->operations[operationIndex].routine(
      &result, static_cast<std::int32_t>(cells.size()), cells.data());
  return static_cast<std::int32_t>(result.value[0]);
}
