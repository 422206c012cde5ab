#pragma once
// What a step of the installation sequence holds for the rest of the run
// (the installation lock, the refusal of the session's end): let go when
// the run lets its holder go. A plain owner with a virtual destructor, so
// that no reference count (and with it the library's atomic and thread
// support) comes into the programs.

#include <memory>
#include <utility>

class StepHold {
 public:
  virtual ~StepHold() = default;
};

// The holder a step answers; none (nullptr) when it holds nothing.
using StepHolder = std::unique_ptr<StepHold>;

// A value held as a StepHold, made in place.
template <typename Value>
class HeldValue final : public StepHold {
 public:
  template <typename... Arguments>
  explicit HeldValue(Arguments&&... arguments) : value(std::forward<Arguments>(arguments)...) {}
  Value value;
};

template <typename Value, typename... Arguments>
std::unique_ptr<HeldValue<Value>> MakeHeld(Arguments&&... arguments) {
  return std::make_unique<HeldValue<Value>>(std::forward<Arguments>(arguments)...);
}
