#pragma once
// A labelled horizontal slider whose upper end can follow the screen width.
#include <QWidget>
#include <functional>
#include <optional>

class QSlider;

namespace ostrel_ui_kit {

// The range and shown value: the upper end is the screen width when asked, never below `min`,
// and the value is clamped into the range.
struct UIKitWebSliderRange {
  double min = 0;
  double max = 0;
  double value = 0;
  bool operator==(const UIKitWebSliderRange&) const = default;
};
UIKitWebSliderRange uiKitWebSliderRange(double value, double min, double max, bool useScreenWidthAsMax,
                                        double screenWidth);

class UIKitWebSlider : public QWidget {
  Q_OBJECT
 public:
  struct Config {
    double value = 0;
    double min = 0;
    double max = 1;
    bool useScreenWidthAsMax = false;
    double width = 150;  // infinity: fill the space
    std::function<void(double)> onChanged;
    std::optional<QString> semanticsLabel;
    std::function<QString(double)> semanticFormatterCallback;
  };
  explicit UIKitWebSlider(Config config, QWidget* parent = nullptr);
  UIKitWebSliderRange range() const;
  QSlider* slider() const { return slider_; }

 private:
  static constexpr int kSteps = 1000;  // the slider works in whole steps across the range
  Config config_;
  QSlider* slider_ = nullptr;
};

}  // namespace ostrel_ui_kit
