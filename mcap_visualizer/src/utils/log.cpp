#include "mcap_visualizer/src/utils/log.h"

#include "ostrel_telemetry/telemetry.h"

namespace mcap_visualizer {

void log(std::string_view message) { ostrel_telemetry::debugPrint(message); }

}  // namespace mcap_visualizer
