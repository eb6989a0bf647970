#pragma once
// Console output kept in release builds, behind the app's prefix.
#include <string>

#include "ostrel_telemetry/telemetry.h"

namespace ostrel_common {

inline void productionPrint(const std::string& message) { ostrel_telemetry::debugPrint("[Ostrel] " + message); }

}  // namespace ostrel_common
