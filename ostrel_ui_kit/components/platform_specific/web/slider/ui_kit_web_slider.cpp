#include "ostrel_ui_kit/components/platform_specific/web/slider/ui_kit_web_slider.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QScreen>
#include <QSlider>
#include <algorithm>
#include <cmath>

namespace ostrel_ui_kit {

UIKitWebSliderRange uiKitWebSliderRange(double value, double min, double max, bool useScreenWidthAsMax,
                                        double screenWidth) {
  double upper = useScreenWidthAsMax ? screenWidth : max;
  if (!(upper >= min)) upper = min;
  return {min, upper, std::clamp(value, min, upper)};
}

UIKitWebSlider::UIKitWebSlider(Config config, QWidget* parent) : QWidget(parent), config_(std::move(config)) {
  setObjectName(QStringLiteral("os-web-slider"));
  slider_ = new QSlider(Qt::Horizontal, this);
  slider_->setRange(0, kSteps);
  const UIKitWebSliderRange r = range();
  const double span = r.max - r.min;
  slider_->setValue(span > 0 ? static_cast<int>(std::lround((r.value - r.min) / span * kSteps)) : 0);
  slider_->setEnabled(static_cast<bool>(config_.onChanged) && span > 0);
  if (config_.semanticsLabel) slider_->setAccessibleName(*config_.semanticsLabel);
  if (config_.semanticFormatterCallback) slider_->setAccessibleDescription(config_.semanticFormatterCallback(r.value));
  connect(slider_, &QSlider::valueChanged, this, [this](int step) {
    const UIKitWebSliderRange now = range();
    const double v = now.min + (now.max - now.min) * step / kSteps;
    if (config_.semanticFormatterCallback) slider_->setAccessibleDescription(config_.semanticFormatterCallback(v));
    if (config_.onChanged) {
      auto changed = config_.onChanged;
      changed(v);
    }
  });
  auto* h = new QHBoxLayout(this);
  h->setContentsMargins(0, 0, 0, 0);
  h->addWidget(slider_);
  if (std::isfinite(config_.width)) setFixedWidth(static_cast<int>(std::lround(config_.width)));
}

UIKitWebSliderRange UIKitWebSlider::range() const {
  double screenWidth = 0;
  if (const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen()) screenWidth = s->geometry().width();
  return uiKitWebSliderRange(config_.value, config_.min, config_.max, config_.useScreenWidthAsMax, screenWidth);
}

}  // namespace ostrel_ui_kit
