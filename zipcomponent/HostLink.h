#pragma once
// The component library's link to its host: the host hands over its
// notification routine once at start-up (LibraryNotify, code 1), and the
// component reaches the host through HostNotify from then on.

#include <cstdint>

#include "protocol/HostProtocol.h"

// Code kLibraryNotifyHostRoutine: firstValue is the host's HostNotifyRoutine;
// it is stored and the answer is 0. Any other code stores nothing and
// answers -1.
std::int32_t __stdcall LibraryNotify(std::int32_t code, std::uint32_t firstValue,
                                     std::uint32_t secondValue);

// The stored host routine's answer to (code, firstValue, secondValue); 0 when
// no routine is stored.
std::int32_t HostNotify(std::int32_t code, std::uint32_t firstValue, std::uint32_t secondValue);
