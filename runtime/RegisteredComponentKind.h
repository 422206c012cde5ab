#pragma once
// A component kind as a program hands it to the runtime at start-up.

#include <cstdint>

#include "protocol/HostProtocol.h"

// A component kind the program links in, with the type word that marks a
// reference to one of its controls in an argument cell.
struct RegisteredComponentKind {
  const ComponentKind* kind;
  std::uint32_t referenceTypeWord;
};
