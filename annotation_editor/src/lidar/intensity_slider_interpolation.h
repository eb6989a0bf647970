#pragma once
// Intensity colouring ranges on a slider: the lower fifth of the intensity scale takes half of
// the slider, so the dim values that matter most get room.
#include <string>

namespace annotation_editor {

class SliderValuesInterpolation {
 public:
  virtual ~SliderValuesInterpolation() = default;
  // v: intensity / 255; s: slider position; both from 0 to 1.
  virtual double toSliderValue(double v) const = 0;
  virtual double fromSliderValue(double s) const = 0;
};

class LowerValuesFriendlyInterpolation : public SliderValuesInterpolation {
 public:
  double toSliderValue(double v) const override { return v <= 0.2 ? v / 0.4 : (v - 0.2) / 1.6 + 0.5; }
  double fromSliderValue(double s) const override { return s <= 0.5 ? s * 0.4 : (s - 0.5) * 1.6 + 0.2; }
};

// The whole percentage of a fraction, truncated: 0.13 gives 13.
int wholePercent(double fraction);
// The label of the thumb at a slider position.
std::string thumbLabel(const SliderValuesInterpolation& interpolation, double position);
// "3-13" for a range from 8 to 34 on the raw scale 0 to 255.
std::string rangeChipText(double from, double to);

}  // namespace annotation_editor

#include <QRgb>
#include <optional>
#include <vector>

namespace annotation_editor {

// What the settings control reads of one intensity colouring range of the 3D viewer, and
// writes back when it rebuilds the range from the slider.
struct IntensityRangeBand {
  QRgb startColor = 0;
  QRgb endColor = 0;
  double from = 0;  // raw intensity, 0 to 255
  double to = 0;
  // Carried over unchanged when a range is rebuilt from the slider.
  double further1 = 0;
  double further2 = 0;
  // The colour shown inside the range on the track; halfway between start and end when unset.
  std::optional<QRgb> midColor;
  bool operator==(const IntensityRangeBand&) const = default;
};

// Thumbs 2k and 2k + 1 are the bounds of range k.
std::vector<double> thumbPositions(const std::vector<IntensityRangeBand>& ranges,
                                   const SliderValuesInterpolation& interpolation);
// The ranges with their bounds read from the thumbs (not rounded).
std::vector<IntensityRangeBand> rangesFromThumbs(const std::vector<IntensityRangeBand>& ranges,
                                                  const std::vector<double>& positions,
                                                  const SliderValuesInterpolation& interpolation);

}  // namespace annotation_editor
