#pragma once
// Runs a view's callback so that nothing it throws reaches the event loop: a failure is
// reported through telemetry instead.
#include <exception>
#include <functional>

#include "ostrel_telemetry/telemetry.h"

namespace varnook {

inline void runGuarded(const std::function<void()>& action) {
  if (!action) return;
  try {
    action();
  } catch (...) {
    ostrel_telemetry::debugPrintAndCaptureException(std::current_exception());
  }
}

}  // namespace varnook
