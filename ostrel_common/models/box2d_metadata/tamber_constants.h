#pragma once
// Customer-specific constants of the editor side panel.
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace ostrel_common {

struct TamberConstants {
  // Five distance bands, each {"min", "max", "inclusive_max", "iou"}; only the last band
  // includes its maximum. A new list on every call.
  static std::vector<nlohmann::ordered_json> iouValidationThresholdPerCamera(const std::string& cameraName);
};

}  // namespace ostrel_common
