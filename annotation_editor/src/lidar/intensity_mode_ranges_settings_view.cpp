#include "annotation_editor/src/lidar/intensity_mode_ranges_settings_view.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "annotation_editor/src/lidar/multi_thumb_range_slider.h"
#include "ostrel_ui_kit/foundation/color/ui_kit_color.h"
#include "ostrel_ui_kit/foundation/theme/ui_kit_theme.h"

namespace annotation_editor {

using ostrel_ui_kit::UIKitColor;

QRgb midpointColor(const LidarIntensityRange& range) {
  auto mid = [](int a, int b) { return (a + b) / 2; };
  return qRgba(mid(qRed(range.startColor), qRed(range.endColor)), mid(qGreen(range.startColor), qGreen(range.endColor)),
               mid(qBlue(range.startColor), qBlue(range.endColor)), mid(qAlpha(range.startColor), qAlpha(range.endColor)));
}

IntensityModeRangesSettingsView::IntensityModeRangesSettingsView(IntensityRangesHolder& holder,
                                                                 std::shared_ptr<const SliderValuesInterpolation> interpolation,
                                                                 QWidget* parent)
    : QWidget(parent), holder_(holder), interpolation_(std::move(interpolation)) {
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(8, 0, 8, 0);
  column->setSpacing(16);
  auto* header = new QHBoxLayout();
  auto* title = new QLabel(QStringLiteral("Heat Range"), this);
  title->setFont(ostrel_ui_kit::UIKitTheme::osLabelExtraSmall().toFont());
  header->addWidget(title, 1);
  reset_ = new QPushButton(QString::fromUtf8("\u21BB"), this);
  reset_->setFlat(true);
  reset_->setToolTip(QStringLiteral("Reset"));
  connect(reset_, &QPushButton::clicked, this, [this] { holder_.changeIntensitySettings(holder_.fallbackIntensityRanges()); });
  header->addWidget(reset_);
  column->addLayout(header);

  MultiThumbRangeSlider::Builders builders;
  builders.thumbColor = [this](int thumb) {
    const auto& range = shown_[static_cast<std::size_t>(thumb / 2)];
    return thumb % 2 == 0 ? range.startColor : range.endColor;
  };
  builders.thumbSize = [](int) { return 6.0; };
  // Segment j lies between thumb j - 1 and thumb j: inside range k when it starts at thumb 2k.
  builders.segmentColor = [this](int segment) {
    const int startThumb = segment - 1;
    if (startThumb >= 0 && startThumb % 2 == 0 && static_cast<std::size_t>(startThumb / 2) < shown_.size()) {
      return midpointColor(shown_[static_cast<std::size_t>(startThumb / 2)]);
    }
    return UIKitColor::getBorder1(this);
  };
  builders.valueLabel = [this](double position) { return thumbLabel(*interpolation_, position); };
  builders.labelColor = [this] { return UIKitColor::getTextColor(this); };
  slider_ = new MultiThumbRangeSlider({}, 100, std::move(builders), [this](const std::vector<double>& positions) {
    holder_.changeIntensitySettings(rangesFromThumbs(shown_, positions, *interpolation_));
  }, this);
  column->addWidget(slider_);

  subscription_ = holder_.listen([this] { rebuild(); });
  rebuild();
}

IntensityModeRangesSettingsView::~IntensityModeRangesSettingsView() = default;

void IntensityModeRangesSettingsView::rebuild() {
  const auto ranges = holder_.currentIntensityRanges();
  slider_->setVisible(ranges.has_value());
  shown_ = ranges.value_or(std::vector<LidarIntensityRange>{});
  slider_->setPositions(thumbPositions(shown_, *interpolation_));
}

}  // namespace annotation_editor
