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
