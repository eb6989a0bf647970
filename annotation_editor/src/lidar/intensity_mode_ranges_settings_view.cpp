#include "annotation_editor/src/lidar/intensity_mode_ranges_settings_view.h"

#include <QHBoxLayout>
#include <QLinearGradient>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QWidgetAction>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "annotation_editor/src/editor_3d/bloc/viewer3d_controller_cubit.h"
#include "annotation_editor/src/lidar/multi_thumb_range_slider.h"
#include "ostrel_ui_kit/foundation/color/ui_kit_color.h"
#include "ostrel_ui_kit/foundation/theme/ui_kit_theme.h"

namespace annotation_editor {

using ostrel_ui_kit::UIKitColor;

QRgb midpointColor(const IntensityRangeBand& range) {
  if (range.midColor) return *range.midColor;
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
  connect(reset_, &QPushButton::clicked, this, [this] { holder_.resetIntensitySettings(); });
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
  shown_ = ranges.value_or(std::vector<IntensityRangeBand>{});
  slider_->setPositions(thumbPositions(shown_, *interpolation_));
}

namespace {
constexpr int kMargin = 12;
constexpr int kChipWidth = 44;
constexpr int kChipHeight = 32;
}  // namespace

LidarIntensityModeSettingsView::LidarIntensityModeSettingsView(IntensityRangesHolder& holder, QWidget* parent)
    : QWidget(parent), holder_(holder) {
  subscription_ = holder_.listen([this] { rebuild(); });
  rebuild();
}

LidarIntensityModeSettingsView::~LidarIntensityModeSettingsView() = default;

void LidarIntensityModeSettingsView::rebuild() {
  const auto ranges = holder_.currentIntensityRanges();
  setVisible(holder_.isIntensityColouringMode() && ranges.has_value());
  shown_ = ranges.value_or(std::vector<IntensityRangeBand>{});
  setFixedSize(2 * kMargin + static_cast<int>(shown_.size()) * kChipWidth, 2 * kMargin + kChipHeight);
  update();
}

std::vector<QString> LidarIntensityModeSettingsView::chipTexts() const {
  std::vector<QString> texts;
  for (const auto& range : shown_) texts.push_back(QString::fromStdString(rangeChipText(range.from, range.to)));
  return texts;
}

void LidarIntensityModeSettingsView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const QRectF face = QRectF(rect()).adjusted(kMargin, kMargin, -kMargin, -kMargin);
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor::fromRgba(UIKitColor::getWebProjectBlockColor(this)));
  painter.drawRoundedRect(face, 3, 3);
  const auto texts = chipTexts();
  painter.setFont(ostrel_ui_kit::UIKitTheme::osBodyTiny().toFont());
  for (std::size_t i = 0; i < shown_.size(); ++i) {
    const QRectF chip(face.left() + static_cast<double>(i) * kChipWidth + 6, face.top() + 6, kChipWidth - 12, kChipHeight - 12);
    const QRectF bar(chip.center().x() - 14, chip.top(), 28, 6);
    QLinearGradient gradient(bar.topLeft(), bar.topRight());
    gradient.setColorAt(0, QColor::fromRgba(shown_[i].startColor));
    gradient.setColorAt(1, QColor::fromRgba(shown_[i].endColor));
    painter.setPen(Qt::NoPen);
    painter.setBrush(gradient);
    painter.drawRoundedRect(bar, 3, 3);
    painter.setPen(QColor::fromRgba(UIKitColor::getServiceReadyColor(this)));
    painter.drawText(QRectF(chip.left() - 6, bar.bottom() + 4, kChipWidth, chip.height() - 4), Qt::AlignHCenter | Qt::AlignTop,
                     texts[i]);
  }
}

void LidarIntensityModeSettingsView::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) openEditor();
}

void LidarIntensityModeSettingsView::openEditor() {
  auto* menu = new QMenu(this);
  menu->setAttribute(Qt::WA_DeleteOnClose);
  auto* entry = new QWidgetAction(menu);
  auto* editor = new IntensityModeRangesSettingsView(holder_, std::make_shared<LowerValuesFriendlyInterpolation>());
  editor->setFixedSize(200, 80);
  entry->setDefaultWidget(editor);
  menu->addAction(entry);
  menu->popup(mapToGlobal(QPoint(0, height())));
}

namespace {

const std::vector<LidarIntensityRange>* rangesOf(const Viewer3dControllerCubit& viewer) {
  const auto& mode = viewer.state().visualizationSettings.visualizationMode();
  const auto* uses = dynamic_cast<const UsesIntensityRanges*>(mode.get());
  return uses ? &uses->intensityRangesList() : nullptr;
}

}  // namespace

std::optional<std::vector<IntensityRangeBand>> Viewer3dIntensityRanges::currentIntensityRanges() const {
  const auto* ranges = rangesOf(viewer_);
  if (!ranges) return std::nullopt;
  std::vector<IntensityRangeBand> bands;
  for (const auto& range : *ranges) {
    bands.push_back({range.minDisplayColor().rgba(), range.maxDisplayColor().rgba(), range.minIntensity, range.maxIntensity,
                     range.minLightness, range.maxLightness, range.midDisplayColor().rgba()});
  }
  return bands;
}

bool Viewer3dIntensityRanges::isIntensityColouringMode() const {
  const auto* mode = viewer_.state().visualizationSettings.visualizationMode().get();
  return dynamic_cast<const RainbowVisualizationMode*>(mode) || dynamic_cast<const LidarIntensityVisualizationMode*>(mode);
}

void Viewer3dIntensityRanges::changeIntensitySettings(const std::vector<IntensityRangeBand>& bands) {
  const auto* ranges = rangesOf(viewer_);
  if (!ranges) return;
  std::vector<LidarIntensityRange> next;
  for (std::size_t k = 0; k < ranges->size() && k < bands.size(); ++k) {
    const auto& range = (*ranges)[k];
    next.emplace_back(range.minColor, range.maxColor, bands[k].from, range.minLightness, range.maxLightness, bands[k].to);
  }
  viewer_.changeIntensitySettings(next);
}

void Viewer3dIntensityRanges::resetIntensitySettings() {
  viewer_.changeIntensitySettings(LidarIntensityVisualizationMode::defaultRanges());
}

platform::Subscription Viewer3dIntensityRanges::listen(std::function<void()> onChanged) {
  return viewer_.listen([onChanged = std::move(onChanged)](const Viewer3dControllerCubitState&) { onChanged(); });
}

}  // namespace annotation_editor
