#include "ostrel_common/timeline/timeline_layers.h"

#include <QHBoxLayout>
#include <QHelpEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainterPath>
#include <QToolTip>

#include "ostrel_ui_kit/components/common/os_icon_view.h"
#include "ostrel_ui_kit/foundation/color/ui_kit_color.h"
#include "ostrel_ui_kit/foundation/theme/ui_kit_theme.h"
#include "ostrel_ui_kit/foundation/tokens/os_text_style.h"

namespace ostrel_common {

using namespace ostrel_ui_kit;

namespace {

QColor withAlpha(QRgb rgb, double alpha) {
  QColor c = QColor::fromRgba(rgb);
  c.setAlphaF(static_cast<float>(alpha));
  return c;
}

// A filled dot of the layer's colour.
class GutterDot : public QWidget {
 public:
  GutterDot(QRgb color, QWidget* parent) : QWidget(parent), color_(color) { setFixedSize(8, 8); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromRgba(color_));
    p.drawEllipse(rect());
  }

 private:
  QRgb color_;
};

}  // namespace

QWidget* TimelineLayer::buildGutterContent(QWidget* parent) const {
  auto* row = new QWidget(parent);
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(8);
  if (const auto c = color()) layout->addWidget(new GutterDot(*c, row));
  OsTextStyle style = UIKitTheme::osBodyExtraSmall();
  style.fontSize = 12;
  auto* text = osMakeLabel(label(), style, UIKitColor::getTextColor(parent), row);
  text->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  layout->addWidget(text, 1);
  return row;
}

std::vector<FlattenedTimelineLayer> flattenLayers(const std::vector<TimelineLayer::Ptr>& layers, int startDepth) {
  std::vector<FlattenedTimelineLayer> out;
  for (const auto& layer : layers) {
    out.push_back({startDepth, layer});
    auto below = flattenLayers(layer->children(), startDepth + 1);
    out.insert(out.end(), below.begin(), below.end());
  }
  return out;
}

void TimelineGroupLayer::paintBody(QPainter& painter, const QSizeF& size, const TimelineGeometry&) const {
  painter.fillRect(QRectF(QPointF(0, 0), size), withAlpha(color_, 0.06));
}

bool TimelineGroupLayer::shouldRepaint(const TimelineLayer& old) const {
  const auto* o = dynamic_cast<const TimelineGroupLayer*>(&old);
  return !(o && o->color_ == color_);
}

namespace timeline_detail {

void placeIntervals(const std::vector<std::size_t>& order, const std::function<TimeNs(std::size_t)>& startOf,
                    const std::function<TimeNs(std::size_t, std::size_t)>& endOfOrdered, double rowWidth,
                    const TimelineGeometry& g, const std::function<void(const TimelineIntervalPlacement&)>& visit) {
  const TimeNs span = g.visibleEndNs - g.visibleStartNs;
  auto xOf = [&](TimeNs t) {
    const double x = span <= 0 ? 0.0 : static_cast<double>(t - g.visibleStartNs) * g.trackWidth / static_cast<double>(span);
    return std::clamp(x, 0.0, rowWidth);
  };
  for (std::size_t k = 0; k < order.size(); ++k) {
    const std::size_t i = order[k];
    const TimeNs s = startOf(i);
    const TimeNs e = endOfOrdered(k, i);
    if (e < g.visibleStartNs || s > g.visibleEndNs) continue;
    const double x0 = xOf(s), x1 = xOf(e);
    visit({i, s, std::min(x0, x1), std::abs(x1 - x0)});
  }
}

void paintIntervalBar(QPainter& painter, double x0, double width, double height, QRgb color, const QString& label,
                      QRgb textColor) {
  const QRectF bar(x0, 3, width, height);
  const double radius = height / 4;
  if (width < 2 * radius) {
    // Narrower than its rounded corners: the 1 px outline covers it, so one solid fill looks the
    // same and keeps dense rows cheap.
    painter.fillRect(QRect(qFloor(x0), 3, std::max(1, qCeil(width)), qCeil(height)), QColor::fromRgba(color));
    return;
  }
  painter.setPen(QPen(QColor::fromRgba(color), 1.0));
  painter.setBrush(withAlpha(color, 0.42));
  painter.drawRoundedRect(bar, radius, radius);
  if (label.isEmpty() || width <= 14) return;
  OsTextStyle style = UIKitTheme::osLabelExtraSmall();
  QFont font = style.toFont();
  font.setWeight(QFont::DemiBold);
  font.setLetterSpacing(QFont::AbsoluteSpacing, 0.2);
  painter.setFont(font);
  painter.setPen(QColor::fromRgba(textColor));
  const QRectF textBox(x0 + 4, 3, width - 8, height);
  const QString shown = QFontMetricsF(font).elidedText(label, Qt::ElideRight, textBox.width());
  painter.save();
  painter.setClipRect(textBox);
  painter.drawText(textBox, Qt::AlignLeft | Qt::AlignVCenter, shown);
  painter.restore();
}

}  // namespace timeline_detail

TimelineLayerRow::TimelineLayerRow(TimelineLayer::Ptr layer, TimelineController* controller, QWidget* parent)
    : QWidget(parent), layer_(std::move(layer)), controller_(controller) {
  setMouseTracking(true);
  setObjectName(QStringLiteral("jx-timeline-layer-row-") + layer_->id());
}

QSize TimelineLayerRow::sizeHint() const { return QSize(200, qCeil(layer_->height())); }

void TimelineLayerRow::setLayer(TimelineLayer::Ptr layer) {
  const bool repaint = layer->shouldRepaint(*layer_);
  layer_ = std::move(layer);
  rebuildRegions();
  if (repaint) update();
}

void TimelineLayerRow::setGeometryOfTrack(const TimelineGeometry& geometry) {
  if (geometry == geometry_) return;
  geometry_ = geometry;
  rebuildRegions();
  update();
}

void TimelineLayerRow::rebuildRegions() {
  regions_ = layer_->hitRegions(QSizeF(size()), geometry_, controller_);
}

void TimelineLayerRow::resizeEvent(QResizeEvent*) { rebuildRegions(); }

void TimelineLayerRow::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setClipRect(rect());
  layer_->paintBody(p, QSizeF(size()), geometry_);
}

void TimelineLayerRow::mousePressEvent(QMouseEvent* e) {
  const QPointF at = e->position();
  pressedRegion_ = -1;
  for (std::size_t i = regions_.size(); i-- > 0;) {
    if (regions_[i].rect.contains(at)) {
      pressedRegion_ = static_cast<int>(i);
      if (regions_[i].onTap) regions_[i].onTap();
      return;
    }
  }
  if (controller_) controller_->scrub(geometry_.timeForX(at.x()));
}

void TimelineLayerRow::mouseMoveEvent(QMouseEvent* e) {
  const bool overRegion = std::any_of(regions_.begin(), regions_.end(),
                                      [&](const TimelineLayerHitRegion& r) { return r.rect.contains(e->position()); });
  setCursor(overRegion ? Qt::PointingHandCursor : Qt::ArrowCursor);
  if ((e->buttons() & Qt::LeftButton) && controller_) controller_->scrub(geometry_.timeForX(e->position().x()));
}

bool TimelineLayerRow::event(QEvent* e) {
  if (e->type() == QEvent::ToolTip) {
    auto* help = static_cast<QHelpEvent*>(e);
    for (const auto& r : regions_) {
      if (r.rect.contains(help->pos()) && !r.tooltip.isEmpty()) {
        QToolTip::showText(help->globalPos(), r.tooltip, this);
        return true;
      }
    }
    QToolTip::hideText();
    return true;
  }
  return QWidget::event(e);
}

}  // namespace ostrel_common
