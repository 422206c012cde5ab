#include "runtime/internal/EventDelivery.h"

#include "runtime/internal/PageSelection.h"

bool DeliverEvent(const LoadedWindow& window, std::uint32_t controlId, std::int32_t eventNumber,
                  const std::int32_t* values, std::int32_t count, bool* hasValue,
                  std::int32_t* value) {
  const WindowDefinition& definition = *window.definition;
  for (std::int32_t i = 0; i < definition.bindingCount; ++i) {
    const EventBinding& binding = definition.bindings[i];
    if (binding.controlId != controlId || binding.eventNumber != eventNumber)
      continue;
    const EventHandler& handler = binding.handler;
    if (handler.withoutArguments != nullptr) {
      handler.withoutArguments();
    } else if (handler.withInteger != nullptr) {
      handler.withInteger(count > 0 ? values[0] : 0);
    } else if (handler.withArguments != nullptr) {
      std::int32_t given = 0;
      if (handler.withArguments(values, count, &given)) {
        *hasValue = true;
        *value = given;
      }
    }
    return true;
  }
  return false;
}

void DeliverClick(LoadedWindow& window, HWND button) {
  const LoadedControl* control = FindControlByHandle(window, button);
  if (control == nullptr || control->definition->kind != ControlKind::kButton)
    return;
  // A page write leaves the focus where it was, possibly on a button it has
  // just hidden, and the space bar still clicks such a button: a button that
  // its page does not show raises no event.
  if (!ShouldShow(window, *control))
    return;
  bool hasValue = false;
  std::int32_t value = 0;
  DeliverEvent(window, control->definition->id, 0, nullptr, 0, &hasValue, &value);
}
