#pragma once
// A whole number in decimal with zeros in front, as dates and times are
// written (2027-01-04, 20270104): std::to_string's digits, no printf.

#include <cstddef>
#include <string>

// value's digits, preceded by zeros up to `digits` of them; a longer number
// keeps all its digits.
std::string ZeroPadded(unsigned value, std::size_t digits);
