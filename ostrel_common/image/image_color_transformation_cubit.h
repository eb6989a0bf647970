#pragma once
// Display adjustments of camera images (brightness, contrast, gamma, saturation, exposure,
// shadows, highlights) with five presets. The linear part becomes one 4 × 5 colour matrix;
// gamma, shadows and highlights are left to the image views' shader. Only the display changes,
// never the stored image.
#include <QImage>
#include <array>
#include <memory>
#include <optional>

#include "platform/state/cubit.h"

namespace ostrel_common {

class ImageColorTransformationCubitState {
 public:
  double brightness = 0;
  double contrast = 0;
  double gamma = 1;
  double saturation = 0;
  double exposure = 0;
  double shadows = 0;
  double highlights = 0;

  struct CopyArgs {
    std::optional<double> brightness, contrast, gamma, saturation, exposure, shadows, highlights;
  };
  // A copy starts without the cached matrix.
  ImageColorTransformationCubitState copyWith(const CopyArgs& args) const;

  // Rows: output red, green, blue, alpha; columns: input red, green, blue, alpha and an offset
  // in channel units of 0…255. Computed once per state object.
  const std::array<double, 20>& rowMajorMatrix() const;

  bool operator==(const ImageColorTransformationCubitState& o) const {
    return brightness == o.brightness && contrast == o.contrast && gamma == o.gamma && saturation == o.saturation &&
           exposure == o.exposure && shadows == o.shadows && highlights == o.highlights;
  }

 private:
  mutable std::shared_ptr<const std::array<double, 20>> matrix_;
};

enum class ImageColorPreset { none, dayScene, nightScene, lowLight, highContrast };

ImageColorTransformationCubitState presetState(ImageColorPreset preset);

class ImageColorTransformationCubit : public platform::Cubit<ImageColorTransformationCubitState> {
 public:
  ImageColorTransformationCubit() : Cubit({}) {}
  void setBrightness(double v) { emit(state().copyWith({.brightness = v})); }
  void setContrast(double v) { emit(state().copyWith({.contrast = v})); }
  void setGamma(double v) { emit(state().copyWith({.gamma = v})); }
  void setSaturation(double v) { emit(state().copyWith({.saturation = v})); }
  void setExposure(double v) { emit(state().copyWith({.exposure = v})); }
  void setShadows(double v) { emit(state().copyWith({.shadows = v})); }
  void setHighlights(double v) { emit(state().copyWith({.highlights = v})); }
  void applyPreset(ImageColorPreset preset) { emit(presetState(preset)); }
};

// The image drawn through the colour matrix (channels clamped to 0…255); what the image views
// show when only the linear adjustments are set.
QImage applyColorMatrix(const QImage& image, const std::array<double, 20>& matrix);

}  // namespace ostrel_common
