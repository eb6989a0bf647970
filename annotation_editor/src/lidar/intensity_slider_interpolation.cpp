#include "annotation_editor/src/lidar/intensity_slider_interpolation.h"

#include <cmath>

namespace annotation_editor {

int wholePercent(double fraction) { return static_cast<int>(std::trunc(fraction * 100)); }

std::string thumbLabel(const SliderValuesInterpolation& interpolation, double position) {
  return std::to_string(wholePercent(interpolation.fromSliderValue(position)));
}

std::string rangeChipText(double from, double to) {
  return std::to_string(wholePercent(from / 255)) + "-" + std::to_string(wholePercent(to / 255));
}

}  // namespace annotation_editor

namespace annotation_editor {

std::vector<double> thumbPositions(const std::vector<IntensityRangeBand>& ranges,
                                   const SliderValuesInterpolation& interpolation) {
  std::vector<double> positions;
  for (const auto& range : ranges) {
    positions.push_back(interpolation.toSliderValue(range.from / 255));
    positions.push_back(interpolation.toSliderValue(range.to / 255));
  }
  return positions;
}

std::vector<IntensityRangeBand> rangesFromThumbs(const std::vector<IntensityRangeBand>& ranges,
                                                  const std::vector<double>& positions,
                                                  const SliderValuesInterpolation& interpolation) {
  std::vector<IntensityRangeBand> out;
  for (std::size_t k = 0; k < ranges.size() && 2 * k + 1 < positions.size(); ++k) {
    auto range = ranges[k];
    range.from = interpolation.fromSliderValue(positions[2 * k]) * 255;
    range.to = interpolation.fromSliderValue(positions[2 * k + 1]) * 255;
    out.push_back(range);
  }
  return out;
}

}  // namespace annotation_editor
