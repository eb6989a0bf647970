#include "ostrel_common/tasks/result_status.h"

#include <string>

#include "ostrel_telemetry/telemetry.h"

namespace ostrel_common {

std::optional<ResultStatus> ResultStatusExtension::fromString(std::string_view text) {
  if (text == "pending") return ResultStatus::pending;
  if (text == "accepted") return ResultStatus::accepted;
  if (text == "rejected") return ResultStatus::rejected;
  if (text == "overlooked") return ResultStatus::overlooked;
  ostrel_telemetry::debugPrintAndCaptureMessage(
      "WARNING: Not implemented `status` in `ResultStatusExtension.fromString()` method: " + std::string(text));
  return std::nullopt;
}

}  // namespace ostrel_common
