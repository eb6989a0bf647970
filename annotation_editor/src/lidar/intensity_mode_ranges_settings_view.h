#pragma once
// The heat-range editor of intensity colouring: one slider whose thumb pairs are the bounds of
// the colouring ranges, and a button back to the default ranges. It keeps no state of its own:
// every change goes to the 3D viewer's state holder and the slider shows its current ranges.
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "annotation_editor/src/lidar/intensity_slider_interpolation.h"
#include "platform/state/subscription.h"

class QPushButton;

namespace annotation_editor {

class MultiThumbRangeSlider;

// The 3D viewer's colouring state as this control uses it.
class IntensityRangesHolder {
 public:
  virtual ~IntensityRangesHolder() = default;
  // The ranges of the current colouring mode; none when it does not use intensity ranges.
  virtual std::optional<std::vector<IntensityRangeBand>> currentIntensityRanges() const = 0;
  // Whether the current colouring mode is exactly the rainbow or the lidar intensity mode.
  virtual bool isIntensityColouringMode() const = 0;
  // New bounds for the current ranges, in order; colours and lightness stay the ranges' own.
  virtual void changeIntensitySettings(const std::vector<IntensityRangeBand>& ranges) = 0;
  // Every intensity-based colouring mode gets the default ranges.
  virtual void resetIntensitySettings() = 0;
  [[nodiscard]] virtual platform::Subscription listen(std::function<void()> onChanged) = 0;
};

// The colour halfway between a range's start and end colours.
QRgb midpointColor(const IntensityRangeBand& range);

class IntensityModeRangesSettingsView : public QWidget {
 public:
  IntensityModeRangesSettingsView(IntensityRangesHolder& holder,
                                  std::shared_ptr<const SliderValuesInterpolation> interpolation, QWidget* parent = nullptr);
  ~IntensityModeRangesSettingsView() override;

  MultiThumbRangeSlider* slider() const { return slider_; }
  QPushButton* resetButton() const { return reset_; }

 private:
  void rebuild();

  IntensityRangesHolder& holder_;
  std::shared_ptr<const SliderValuesInterpolation> interpolation_;
  std::vector<IntensityRangeBand> shown_;
  MultiThumbRangeSlider* slider_ = nullptr;
  QPushButton* reset_ = nullptr;
  platform::Subscription subscription_;
};

// The control over the 3D canvas: shown only in the rainbow and intensity colouring modes, a
// chip per range (gradient bar and percentages); pressing it opens the heat-range editor.
class LidarIntensityModeSettingsView : public QWidget {
 public:
  explicit LidarIntensityModeSettingsView(IntensityRangesHolder& holder, QWidget* parent = nullptr);
  ~LidarIntensityModeSettingsView() override;

  // The chip texts shown, in range order ("0-3", "3-13", ...).
  std::vector<QString> chipTexts() const;
  // Opens the heat-range editor as a pop-up below the chips.
  void openEditor();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  void rebuild();

  IntensityRangesHolder& holder_;
  std::vector<IntensityRangeBand> shown_;
  platform::Subscription subscription_;
};

class Viewer3dControllerCubit;

// The 3D viewer's state holder behind the intensity control.
class Viewer3dIntensityRanges : public IntensityRangesHolder {
 public:
  explicit Viewer3dIntensityRanges(Viewer3dControllerCubit& viewer) : viewer_(viewer) {}
  std::optional<std::vector<IntensityRangeBand>> currentIntensityRanges() const override;
  bool isIntensityColouringMode() const override;
  void changeIntensitySettings(const std::vector<IntensityRangeBand>& ranges) override;
  void resetIntensitySettings() override;
  platform::Subscription listen(std::function<void()> onChanged) override;

 private:
  Viewer3dControllerCubit& viewer_;
};

}  // namespace annotation_editor
