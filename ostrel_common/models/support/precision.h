#pragma once
#include <cmath>
#include <string>

#include "ostrel_common/models/support/model_errors.h"

namespace ostrel_common {

// (value × factor) rounded to the nearest integer, halves away from zero, divided by factor.
// A value that is not finite has no nearest integer and fails.
inline double toPrecisionWithFactor(double factor, double value) {
  const double scaled = value * factor;
  if (!std::isfinite(scaled)) throw ArgumentError("Unsupported operation: cannot round a non-finite value");
  return std::round(scaled) / factor;
}

}  // namespace ostrel_common
