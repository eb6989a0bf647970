#pragma once
// The panel that adjusts how an image is displayed: five presets and seven sliders (brightness,
// contrast, gamma, saturation, exposure, shadows, highlights), each with a reset to its default.
// It edits only the display adjustments of an ImageColorTransformationCubit. Every change passes
// a gate, so that a panel left open after its host lost control changes nothing.
#include <QPointer>
#include <QString>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>

#include "ostrel_common/image/image_color_transformation_cubit.h"
#include "platform/state/subscription.h"

class QSlider;

namespace annotation_editor {

// The panel's texts in the current language; English unless the host gives them.
struct ImageColorControlsTexts {
  QString brightness = "Brightness";
  QString contrast = "Contrast";
  QString gamma = "Gamma";
  QString saturation = "Saturation";
  QString exposure = "Exposure";
  QString shadows = "Shadows";
  QString highlights = "Highlights";
  QString presetDefault = "Default";
  QString presetDayScene = "Day Scene";
  QString presetNightScene = "Night Scene";
  QString presetLowLight = "Low Light";
  QString presetHighContrast = "High Contrast";
};

enum class ImageParam { brightness, contrast, gamma, saturation, exposure, shadows, highlights };

struct ImageParamSliderDef {
  ImageParam param;
  const char* key;
  char32_t icon;
  double min;
  double max;
  double defaultValue;
};

// The seven sliders in the order they are shown.
const std::array<ImageParamSliderDef, 7>& imageParamSliders();
double imageParamValue(const ostrel_common::ImageColorTransformationCubitState& state, ImageParam param);
// Whether the reset button of a value is enabled: it differs from the default by more than 0.001.
bool imageParamResettable(double value, double defaultValue);

class ImageBrightnessAndContrastControls : public QWidget {
 public:
  struct Config {
    std::shared_ptr<ostrel_common::ImageColorTransformationCubit> cubit;
    ImageColorControlsTexts texts;
    // Absent: always allowed.
    std::function<bool()> canInteract;
    // Whether actions are allowed in the view's context now (a practice may forbid them).
    std::function<bool()> allowsAction;
  };
  explicit ImageBrightnessAndContrastControls(Config config, QWidget* parent = nullptr);
  ~ImageBrightnessAndContrastControls() override;

  // Runs a change through the gate; returns whether it ran.
  bool setParam(ImageParam param, double value);
  bool resetParam(ImageParam param);
  bool applyPreset(ostrel_common::ImageColorPreset preset);
  QSlider* slider(ImageParam param) const;
  QWidget* resetButton(ImageParam param) const;

  // Opens the panel as a modal sheet at the bottom of the host's window; returns when it closes.
  // Nothing opens when actions are not allowed or the state holder is closed.
  static void showAsBottomSheet(QWidget* host, Config config);

 private:
  struct Private;
  bool gate() const;
  void onState(const ostrel_common::ImageColorTransformationCubitState& state);

  Config config_;
  std::unique_ptr<Private> d_;
  platform::Subscription subscription_;
};

}  // namespace annotation_editor
