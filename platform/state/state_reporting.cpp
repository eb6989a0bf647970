#include <string>

#include "ostrel_telemetry/telemetry.h"
#include "platform/state/bloc.h"
#include "platform/state/stream.h"

namespace platform::detail {

void reportCallbackError(std::exception_ptr error) noexcept {
  try {
    ostrel_telemetry::debugPrintAndCaptureException(error);
  } catch (...) {
    // Reporting must never fail its caller.
  }
}

void reportUnhandledEvent(const char* typeName) noexcept {
  try {
    ostrel_telemetry::debugPrintAndCaptureMessage(std::string("[Bloc] no handler registered for ") +
                                                  typeName);
  } catch (...) {
  }
}

}  // namespace platform::detail
