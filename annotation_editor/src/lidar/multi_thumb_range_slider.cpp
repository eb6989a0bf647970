#include "annotation_editor/src/lidar/multi_thumb_range_slider.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace annotation_editor {

namespace {
constexpr double kInset = 8;
constexpr double kTrackY = 12;
}  // namespace

MultiThumbRangeSlider::MultiThumbRangeSlider(std::vector<double> positions, int divisions, Builders builders,
                                             std::function<void(const std::vector<double>&)> onChanged, QWidget* parent)
    : QWidget(parent),
      positions_(std::move(positions)),
      divisions_(std::max(divisions, 1)),
      builders_(std::move(builders)),
      onChanged_(std::move(onChanged)) {
  setMinimumHeight(36);
}

void MultiThumbRangeSlider::setPositions(std::vector<double> positions) {
  positions_ = std::move(positions);
  update();
}

void MultiThumbRangeSlider::moveThumb(int thumb, double position) {
  if (thumb < 0 || thumb >= static_cast<int>(positions_.size()) || std::isnan(position)) return;
  double snapped = std::round(position * divisions_) / divisions_;
  const double low = thumb == 0 ? 0.0 : positions_[thumb - 1];
  const double high = thumb + 1 == static_cast<int>(positions_.size()) ? 1.0 : positions_[thumb + 1];
  snapped = std::clamp(snapped, std::min(low, high), std::max(low, high));
  if (snapped == positions_[thumb]) return;
  positions_[thumb] = snapped;
  update();
  // A copy: the listener may hand the slider new positions while it runs.
  const auto reported = positions_;
  if (onChanged_) onChanged_(reported);
}

double MultiThumbRangeSlider::xOf(double position) const { return kInset + position * (width() - 2 * kInset); }

double MultiThumbRangeSlider::positionAt(double x) const {
  const double span = std::max(1.0, width() - 2 * kInset);
  return std::clamp((x - kInset) / span, 0.0, 1.0);
}

void MultiThumbRangeSlider::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  std::vector<double> stops{0.0};
  stops.insert(stops.end(), positions_.begin(), positions_.end());
  stops.push_back(1.0);
  for (std::size_t i = 0; i + 1 < stops.size(); ++i) {
    QPen pen(QColor::fromRgba(builders_.segmentColor ? builders_.segmentColor(static_cast<int>(i)) : 0));
    pen.setWidthF(3);
    painter.setPen(pen);
    painter.drawLine(QPointF(xOf(stops[i]), kTrackY), QPointF(xOf(stops[i + 1]), kTrackY));
  }
  painter.setPen(Qt::NoPen);
  for (std::size_t i = 0; i < positions_.size(); ++i) {
    const int thumb = static_cast<int>(i);
    const double radius = (builders_.thumbSize ? builders_.thumbSize(thumb) : 6) / 2 + 2;
    painter.setBrush(QColor::fromRgba(builders_.thumbColor ? builders_.thumbColor(thumb) : 0));
    painter.drawEllipse(QPointF(xOf(positions_[i]), kTrackY), radius, radius);
  }
  if (!builders_.valueLabel) return;
  painter.setPen(QColor::fromRgba(builders_.labelColor ? builders_.labelColor() : 0));
  QFont font = painter.font();
  font.setPixelSize(9);
  painter.setFont(font);
  for (std::size_t i = 0; i < positions_.size(); ++i) {
    const QString label = QString::fromStdString(builders_.valueLabel(positions_[i]));
    // Bounds alternate above and below so that the two labels of a shared stop stay readable.
    const double y = i % 2 == 0 ? kTrackY + 16 : kTrackY + 26;
    painter.drawText(QRectF(xOf(positions_[i]) - 15, y - 9, 30, 12), Qt::AlignCenter, label);
  }
}

void MultiThumbRangeSlider::mousePressEvent(QMouseEvent* event) {
  const double at = positionAt(event->position().x());
  std::optional<int> nearest;
  for (std::size_t i = 0; i < positions_.size(); ++i) {
    if (!nearest || std::abs(positions_[i] - at) < std::abs(positions_[*nearest] - at)) nearest = static_cast<int>(i);
  }
  dragged_ = nearest;
  if (dragged_) moveThumb(*dragged_, at);
}

void MultiThumbRangeSlider::mouseMoveEvent(QMouseEvent* event) {
  if (dragged_) moveThumb(*dragged_, positionAt(event->position().x()));
}

void MultiThumbRangeSlider::mouseReleaseEvent(QMouseEvent*) { dragged_.reset(); }

}  // namespace annotation_editor
