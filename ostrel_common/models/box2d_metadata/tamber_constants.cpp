#include "ostrel_common/models/box2d_metadata/tamber_constants.h"

#include <array>

namespace ostrel_common {

std::vector<nlohmann::ordered_json> TamberConstants::iouValidationThresholdPerCamera(const std::string& cameraName) {
  static constexpr std::array<double, 6> edges = {10, 40, 80, 120, 160, 200};
  static constexpr std::array<double, 5> rncC = {0.4, 0.35, 0.3, 0.25, 0.2};
  static constexpr std::array<double, 5> others = {0.45, 0.4, 0.35, 0.3, 0.25};
  const auto& thresholds = cameraName == "RNC_C" ? rncC : others;
  std::vector<nlohmann::ordered_json> bands;
  for (std::size_t i = 0; i < thresholds.size(); ++i) {
    nlohmann::ordered_json band;
    band["min"] = edges[i];
    band["max"] = edges[i + 1];
    band["inclusive_max"] = i + 1 == thresholds.size();
    band["iou"] = thresholds[i];
    bands.push_back(std::move(band));
  }
  return bands;
}

}  // namespace ostrel_common
