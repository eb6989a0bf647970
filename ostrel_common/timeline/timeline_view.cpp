#include "ostrel_common/timeline/timeline_view.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

#include "ostrel_ui_kit/components/common/os_icon_view.h"
#include "ostrel_ui_kit/foundation/color/ui_kit_color.h"
#include "ostrel_ui_kit/foundation/theme/ui_kit_theme.h"
#include "ostrel_ui_kit/foundation/tokens/os_text_style.h"

namespace ostrel_common {

using namespace ostrel_ui_kit;

namespace {

constexpr QRgb kMajorTick = 0xFF9C9FA6;
constexpr QRgb kPlayhead = 0xFFA422E1;
constexpr int kHeaderHeight = 28;
constexpr int kIndent = 12;

}  // namespace

TimeNs chooseTickInterval(TimeNs span, double width) {
  if (!(width > 0) || span <= 0) return 0;
  const double raw = static_cast<double>(span) * 60.0 / width;
  const auto b = static_cast<TimeNs>(std::llround(raw));
  TimeNs p = 1;
  while (p <= b / 10) p *= 10;
  for (TimeNs m : {1, 2, 5, 10}) {
    if (static_cast<double>(p * m) >= raw) return p * m;
  }
  return p * 10;
}

TimelineScrollbarThumb timelineScrollbarThumb(const TimelineState& s, double t) {
  TimelineScrollbarThumb thumb;
  const TimeNs rangeLen = s.endTime - s.startTime;
  const TimeNs viewLen = s.viewport.endTime - s.viewport.startTime;
  if (rangeLen <= 0 || t <= 0) return thumb;
  thumb.shown = true;
  const double share = rangeLen < 1 ? 1.0 : static_cast<double>(viewLen) / static_cast<double>(rangeLen);
  thumb.width = std::clamp(share * t, std::min(24.0, t), t);
  const double free = std::clamp(t - thumb.width, 0.0, t);
  const TimeNs travel = rangeLen - viewLen;
  thumb.left = travel < 1 ? 0.0
                          : free * std::clamp(static_cast<double>(s.viewport.startTime - s.startTime) / static_cast<double>(travel),
                                              0.0, 1.0);
  return thumb;
}

TimelineRuler::TimelineRuler(TimelineController* controller, std::function<QString(TimeNs)> formatTime, QWidget* parent)
    : QWidget(parent), controller_(controller), formatTime_(std::move(formatTime)) {
  setFixedHeight(kHeaderHeight);
}

void TimelineRuler::setTrackGeometry(const TimelineGeometry& geometry, bool windowLocked) {
  geometry_ = geometry;
  windowLocked_ = windowLocked;
  update();
}

void TimelineRuler::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const double w = width(), h = height();
  p.fillRect(rect(), QColor::fromRgba(UIKitColor::getAppCardColor(this)));
  const auto& s = controller_->state();
  if (s.bufferedStartTime < s.bufferedTime) {
    const double x0 = std::clamp(geometry_.xForTime(s.bufferedStartTime), 0.0, w);
    const double x1 = std::clamp(geometry_.xForTime(s.bufferedTime), 0.0, w);
    QColor band = QColor::fromRgba(kPlayhead);
    band.setAlphaF(0.55f);
    if (x1 - x0 > 0) p.fillRect(QRectF(x0, h - 4, x1 - x0, 4), band);
  }
  const TimeNs origin = geometry_.rangeStartNs;
  const TimeNs span = geometry_.visibleEndNs - geometry_.visibleStartNs;
  const TimeNs c = chooseTickInterval(span, geometry_.trackWidth);
  if (c <= 0) return;
  QFont font(QStringLiteral("Roboto Mono"));
  font.setPixelSize(9);
  font.setStyleHint(QFont::Monospace);
  p.setFont(font);
  const TimeNs startOffset = geometry_.visibleStartNs - origin;
  TimeNs k = startOffset <= 0 ? 0 : ((startOffset + c - 1) / c) * c;
  for (; origin + k <= geometry_.visibleEndNs; k += c) {
    const double x = span <= 0 ? 0.0 : static_cast<double>(origin + k - geometry_.visibleStartNs) * geometry_.trackWidth / static_cast<double>(span);
    if (x < -50 || x > w + 50) continue;
    if ((k / c) % 5 == 0) {
      p.setPen(QPen(QColor::fromRgba(kMajorTick), 1.2));
      p.drawLine(QPointF(x, 0), QPointF(x, h));
      p.setPen(QColor::fromRgba(UIKitColor::getForeground3(this)));
      p.drawText(QPointF(x + 3, 2 + QFontMetricsF(font).ascent()), formatTime_(k));
    } else {
      p.setPen(QPen(QColor::fromRgba(UIKitColor::getWebBorderColor(this)), 0.8));
      p.drawLine(QPointF(x, 0.55 * h), QPointF(x, h));
    }
  }
}

void TimelineRuler::mousePressEvent(QMouseEvent* e) {
  lastX_ = e->position().x();
  if (!(e->modifiers() & Qt::ShiftModifier)) controller_->scrub(geometry_.timeForX(lastX_));
}

void TimelineRuler::mouseMoveEvent(QMouseEvent* e) {
  if (!(e->buttons() & Qt::LeftButton)) return;
  const double x = e->position().x();
  if (e->modifiers() & Qt::ShiftModifier) {
    if (!windowLocked_ && geometry_.pixelsPerNs() > 0) {
      controller_->panBy(-static_cast<TimeNs>(std::llround((x - lastX_) / geometry_.pixelsPerNs())));
    }
  } else {
    controller_->scrub(geometry_.timeForX(x));
  }
  lastX_ = x;
}

void TimelineRuler::wheelEvent(QWheelEvent* e) {
  const int dy = -e->angleDelta().y();  // scrolling down zooms out
  if (dy == 0 || windowLocked_) {
    e->ignore();
    return;
  }
  controller_->zoomBy(dy > 0 ? 1.15 : 1 / 1.15, geometry_.timeForX(e->position().x()));
  e->accept();
}

TimelineScrollbar::TimelineScrollbar(TimelineController* controller, QWidget* parent)
    : QWidget(parent), controller_(controller) {
  setFixedHeight(12);
  setCursor(Qt::OpenHandCursor);
  sub_ = controller_->listen([this](const TimelineState&) { update(); });
}

void TimelineScrollbar::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF track(6, 2, trackWidth(), 8);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor::fromRgba(0x14000000));
  p.drawRoundedRect(track, 4, 4);
  const auto thumb = timelineScrollbarThumb(controller_->state(), trackWidth());
  if (!thumb.shown) return;
  p.setBrush(QColor::fromRgba(dragging_ || underMouse() ? 0xFF7C3AED : 0x60000000));
  p.drawRoundedRect(QRectF(6 + thumb.left, 2, thumb.width, 8), 4, 4);
}

void TimelineScrollbar::mousePressEvent(QMouseEvent* e) {
  const auto& s = controller_->state();
  const double t = trackWidth();
  const double x = e->position().x() - 6;
  const auto thumb = timelineScrollbarThumb(s, t);
  if (thumb.shown && x >= thumb.left && x <= thumb.left + thumb.width) {
    dragging_ = true;
    dragStartX_ = e->globalPosition().x();
    dragStartViewStart_ = s.viewport.startTime;
    return;
  }
  if (t <= 0) return;
  const TimeNs rangeLen = s.endTime - s.startTime, viewLen = s.viewport.endTime - s.viewport.startTime;
  const double fraction = std::clamp(x / t, 0.0, 1.0);
  const TimeNs centre = s.startTime + static_cast<TimeNs>(std::llround(static_cast<double>(rangeLen) * fraction));
  TimeNs start = std::max(centre - viewLen / 2, s.startTime);
  start = std::min(start, s.endTime - viewLen);
  controller_->setVisibleRange(start, start + viewLen);
}

void TimelineScrollbar::mouseMoveEvent(QMouseEvent* e) {
  if (!dragging_) return;
  const auto& s = controller_->state();
  const double t = trackWidth();
  const TimeNs rangeLen = s.endTime - s.startTime, viewLen = s.viewport.endTime - s.viewport.startTime;
  if (t <= 0 || rangeLen - viewLen <= 0) return;
  const double free = t - timelineScrollbarThumb(s, t).width;
  if (free <= 0) return;
  const auto delta = static_cast<TimeNs>(std::llround((e->globalPosition().x() - dragStartX_) / free *
                                                      static_cast<double>(rangeLen - viewLen)));
  TimeNs start = std::max(dragStartViewStart_ + delta, s.startTime);
  start = std::min(start, s.endTime - viewLen);
  controller_->setVisibleRange(start, start + viewLen);
}

void TimelineScrollbar::mouseReleaseEvent(QMouseEvent*) {
  dragging_ = false;
  update();
}

// The line and head at the current time, over the ruler and every row; pointer events pass.
class TimelineView::Playhead : public QWidget {
 public:
  explicit Playhead(TimelineView* view) : QWidget(view), view_(view) { setAttribute(Qt::WA_TransparentForMouseEvents); }

 protected:
  void paintEvent(QPaintEvent*) override {
    const auto& g = view_->geometry_;
    if (g.visibleEndNs - g.visibleStartNs <= 0) return;
    const double x = g.xForTime(view_->controller_->state().currentTime);
    if (x < -2 || x > g.trackWidth + 2) return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor colour = QColor::fromRgba(kPlayhead);
    p.setPen(QPen(colour, 1.4));
    p.drawLine(QPointF(x, 10), QPointF(x, height()));
    QPainterPath head;
    head.moveTo(x - 5, 0);
    head.lineTo(x + 5, 0);
    head.lineTo(x, 10);
    head.closeSubpath();
    p.fillPath(head, colour);
  }

 private:
  TimelineView* view_;
};

TimelineView::TimelineView(TimelineController* controller, Config config, QWidget* parent)
    : QWidget(parent), controller_(controller), config_(std::move(config)) {
  if (config_.controls) config_.controls->setParent(this);
  header_ = new QWidget(this);
  auto* title = osMakeLabel(QStringLiteral("LAYER"), UIKitTheme::osLabelExtraSmall(), kMajorTick, header_);
  QFont f = title->font();
  f.setWeight(QFont::Bold);
  f.setLetterSpacing(QFont::AbsoluteSpacing, 0.6);
  title->setFont(f);
  title->setGeometry(12, 0, std::max(0, static_cast<int>(config_.gutterWidth) - 24), kHeaderHeight);
  ruler_ = new TimelineRuler(controller_, config_.formatTime, this);
  for (const auto& entry : flattenLayers(config_.layers)) {
    QWidget* gutter = new QWidget(this);
    auto* row = new QHBoxLayout(gutter);
    row->setContentsMargins(entry.depth * kIndent + 10, 0, 10, 0);
    QWidget* content = entry.layer->gutterBuilder ? entry.layer->gutterBuilder(gutter) : entry.layer->buildGutterContent(gutter);
    row->addWidget(content);
    rows_.emplace_back(gutter, new TimelineLayerRow(entry.layer, controller_, this));
  }
  scrollbar_ = new TimelineScrollbar(controller_, this);
  playhead_ = new Playhead(this);
  sub_ = controller_->listen([this](const TimelineState&) { relayout(); });
  relayout();
}

void TimelineView::relayout() {
  const auto& s = controller_->state();
  const double available = width();
  const double trackWidth = std::clamp(available - config_.gutterWidth, 0.0, available);
  const bool hasViewport = s.viewport.startTime < s.viewport.endTime;
  TimelineGeometry g{s.startTime,
                     s.endTime,
                     hasViewport ? s.viewport.startTime : s.startTime,
                     hasViewport ? s.viewport.endTime : s.endTime,
                     config_.gutterWidth,
                     trackWidth};
  geometry_ = g;
  int y = 0;
  if (config_.controls) {
    const int h = config_.controls->sizeHint().height();
    config_.controls->setGeometry(0, 0, width(), h);
    y = h;
  }
  const int gutter = static_cast<int>(config_.gutterWidth);
  header_->setGeometry(0, y, gutter, kHeaderHeight);
  ruler_->setGeometry(gutter, y, static_cast<int>(trackWidth), kHeaderHeight);
  ruler_->setTrackGeometry(g, false);
  const int bodyTop = y;
  y += kHeaderHeight;
  for (auto& [gutterView, row] : rows_) {
    const int h = row->sizeHint().height();
    gutterView->setGeometry(0, y, gutter, h);
    row->setGeometry(gutter, y, static_cast<int>(trackWidth), h);
    row->setGeometryOfTrack(g);
    y += h;
  }
  scrollbar_->setGeometry(gutter, std::max(y, height() - 12), static_cast<int>(trackWidth), 12);
  playhead_->setGeometry(gutter, bodyTop, static_cast<int>(trackWidth), std::max(0, height() - bodyTop - 12));
  playhead_->raise();
  playhead_->update();
  update();
}

void TimelineView::resizeEvent(QResizeEvent*) { relayout(); }

void TimelineView::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), QColor::fromRgba(UIKitColor::getAppToolbarColor(this)));
  const QColor border = QColor::fromRgba(UIKitColor::getWebBorderColor(this));
  const int gutter = static_cast<int>(config_.gutterWidth);
  if (gutter > 0) p.fillRect(QRect(gutter - 1, 0, 1, height()), border);
}

void TimelineView::wheelEvent(QWheelEvent* e) {
  const int dx = e->angleDelta().x();
  if (dx != 0 && geometry_.pixelsPerNs() > 0) {
    controller_->panBy(static_cast<TimeNs>(std::llround(dx / geometry_.pixelsPerNs())));
    e->accept();
    return;
  }
  e->ignore();
}

}  // namespace ostrel_common
