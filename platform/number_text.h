#pragma once
// Text form of numbers as the platform writes them everywhere (message arguments, JSON numbers
// spelled out, debug output): the shortest text that reads back to the same double, always with
// a fractional part for integral values ("2.0"), exponent form below 1e-6 and from 1e21 on
// ("1e-7", "1e+21"), and "NaN", "Infinity", "-Infinity".
#include <cstdint>
#include <string>

namespace platform {

std::string doubleToText(double value);

// Integers print plainly; kept here so callers format every number through one module.
std::string intToText(std::int64_t value);

}  // namespace platform
