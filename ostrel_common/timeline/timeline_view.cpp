#include "ostrel_common/timeline/timeline_view.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <cmath>
#include <map>

#include "ostrel_ui_kit/components/common/os_icon_view.h"
#include "ostrel_ui_kit/foundation/color/ui_kit_color.h"
#include "ostrel_ui_kit/foundation/theme/ui_kit_theme.h"
#include "ostrel_ui_kit/foundation/tokens/os_text_style.h"
#include "ostrel_ui_kit/foundation/tokens/ostrel_token_theme.h"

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

std::optional<TimeNs> rangeEditAllowedTarget(bool startHandle, TimeNs wanted, TimeRangeNs working, TimeNs minSpanNs,
                                             TimeRangeNs window) {
  const TimeNs lo = startHandle ? window.first : working.first + minSpanNs;
  const TimeNs hi = startHandle ? working.second - minSpanNs : window.second;
  if (lo > hi) return std::nullopt;
  return std::clamp(wanted, lo, hi);
}

std::optional<TimeNs> rangeEditStepTarget(bool startHandle, int direction, TimeRangeNs working, TimeNs minSpanNs,
                                          TimeRangeNs window) {
  const TimeNs step = std::max<TimeNs>(1, (window.second - window.first) / 100);
  const TimeNs current = startHandle ? working.first : working.second;
  const auto target = rangeEditAllowedTarget(startHandle, current + direction * step, working, minSpanNs, window);
  if (!target || (direction > 0 ? *target <= current : *target >= current)) return std::nullopt;
  return target;
}

std::pair<std::pair<double, double>, std::pair<double, double>> rangeHandleAreas(double hs, double he) {
  std::pair<double, double> start{hs - 8, hs + 8}, end{he - 8, he + 8};
  if (he - hs < 16) {
    const double mid = (hs + he) / 2;
    start.second = mid;
    end.first = mid;
  }
  if (start.second - start.first < 1) start.second = start.first + 1;
  if (end.second - end.first < 1) end.second = end.first + 1;
  return {start, end};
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

// The parts of a recording window outside the playable (or edited) span; pointer events pass.
class TimelineView::Shading : public QWidget {
 public:
  explicit Shading(TimelineView* view) : QWidget(view), view_(view) { setAttribute(Qt::WA_TransparentForMouseEvents); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    QColor shade = QColor::fromRgba(kMajorTick);
    shade.setAlphaF(0.35f);
    for (const QRectF& r : view_->excludedRects()) p.fillRect(r.translated(-pos()), shade);
  }

 private:
  TimelineView* view_;
};

// The two handles of a range edit, over the track of a recording window.
class TimelineView::RangeEditOverlay : public QWidget {
 public:
  explicit RangeEditOverlay(TimelineView* view);
  void rebuild();
  // The host's values hold again (the body was rebuilt from above).
  void clearPending() { pending_.reset(); }
  void drag(bool start, double dx);
  void dragEnded(bool start) { dragX_.erase(start); }
  void step(bool start, int direction);
  RangeHandle* handle(bool start) const { return start ? start_ : end_; }
  const TimelineRangeEdit& edit() const { return *view_->rangeEdit_; }
  const TimelineGeometry& geometry() const { return view_->geometry_; }
  double handleX(bool start) const { return handleX_[start ? 0 : 1]; }
  QString valueText(TimeNs value) const;

 private:
  TimeRangeNs working() const { return pending_.value_or(TimeRangeNs{edit().startNs, edit().endNs}); }
  TimeRangeNs window() const { return {geometry().rangeStartNs, geometry().rangeEndNs}; }
  void moveTo(bool start, TimeNs wanted);
  TimelineView* view_;
  RangeHandle* start_;
  RangeHandle* end_;
  std::map<bool, double> dragX_;
  std::optional<TimeRangeNs> pending_;
  double handleX_[2] = {0, 0};
};

class TimelineView::RangeHandle : public QWidget {
 public:
  RangeHandle(RangeEditOverlay* overlay, bool start) : QWidget(overlay), overlay_(overlay), start_(start) {
    setObjectName(start ? "jx-timeline-range-start-handle" : "jx-timeline-range-end-handle");
  }
  void sync() {
    const bool enabled = overlay_->edit().enabled;
    setFocusPolicy(enabled ? Qt::StrongFocus : Qt::NoFocus);
    if (enabled) {
      setCursor(Qt::SplitHCursor);
    } else {
      unsetCursor();
    }
    setAccessibleName(overlay_->edit().label);
    const auto& e = overlay_->edit();
    setAccessibleDescription(overlay_->valueText(start_ ? e.startNs : e.endNs));
    update();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    const QRgb color =
        overlay_->edit().enabled ? ostrel_ui_kit::OstrelTokenTheme::of(this).brandPalette.primary : kMajorTick;
    p.setBrush(QColor::fromRgba(color));
    const double x = overlay_->handleX(start_) - pos().x();
    p.drawRoundedRect(QRectF(x - 2, 0, 4, height()), 2, 2);
    const QSizeF grip = hasFocus() ? QSizeF(12, 20) : QSizeF(8, 16);
    p.drawRoundedRect(QRectF(x - grip.width() / 2, (height() - grip.height()) / 2, grip.width(), grip.height()), 2, 2);
  }
  void mousePressEvent(QMouseEvent* e) override {
    if (!overlay_->edit().enabled) return;
    lastX_ = e->globalPosition().x();
    overlay_->dragEnded(start_);
  }
  void mouseMoveEvent(QMouseEvent* e) override {
    if (!overlay_->edit().enabled || !(e->buttons() & Qt::LeftButton)) return;
    const double x = e->globalPosition().x();
    const double dx = x - lastX_;
    lastX_ = x;
    if (dx != 0) overlay_->drag(start_, dx);
  }
  void mouseReleaseEvent(QMouseEvent*) override { overlay_->dragEnded(start_); }
  void keyPressEvent(QKeyEvent* e) override {
    if (!overlay_->edit().enabled) return e->ignore();
    switch (e->key()) {
      case Qt::Key_Left:
      case Qt::Key_Down: overlay_->step(start_, -1); break;
      case Qt::Key_Right:
      case Qt::Key_Up: overlay_->step(start_, +1); break;
      default: return e->ignore();
    }
    e->accept();
  }
  void focusInEvent(QFocusEvent*) override { update(); }
  void focusOutEvent(QFocusEvent*) override { update(); }

 private:
  RangeEditOverlay* overlay_;
  bool start_;
  double lastX_ = 0;
};

TimelineView::RangeEditOverlay::RangeEditOverlay(TimelineView* view)
    : QWidget(view), view_(view), start_(new RangeHandle(this, true)), end_(new RangeHandle(this, false)) {
  setObjectName("timeline-range-edit-layer");
}

QString TimelineView::RangeEditOverlay::valueText(TimeNs value) const {
  const auto w = window();
  return view_->config_.formatTime(std::clamp(value, w.first, std::max(w.first, w.second)) - w.first);
}

void TimelineView::RangeEditOverlay::rebuild() {
  const double pad = view_->pad();
  const auto& e = edit();
  handleX_[0] = pad + geometry().xForTime(e.startNs);
  handleX_[1] = pad + geometry().xForTime(e.endNs);
  const auto [startArea, endArea] = rangeHandleAreas(handleX_[0], handleX_[1]);
  start_->setGeometry(QRectF(startArea.first, 0, startArea.second - startArea.first, height()).toAlignedRect());
  end_->setGeometry(QRectF(endArea.first, 0, endArea.second - endArea.first, height()).toAlignedRect());
  start_->sync();
  end_->sync();
}

void TimelineView::RangeEditOverlay::moveTo(bool start, TimeNs wanted) {
  const auto w = working();
  const auto target = rangeEditAllowedTarget(start, wanted, w, edit().minSpanNs, window());
  if (!target) return;
  const TimeNs current = start ? w.first : w.second;
  if (*target == current) return;
  pending_ = start ? TimeRangeNs{*target, w.second} : TimeRangeNs{w.first, *target};
  if (edit().onChanged && *edit().onChanged) (*edit().onChanged)(pending_->first, pending_->second, start);
}

void TimelineView::RangeEditOverlay::step(bool start, int direction) {
  const auto target = rangeEditStepTarget(start, direction, working(), edit().minSpanNs, window());
  if (target) moveTo(start, *target);
}

void TimelineView::RangeEditOverlay::drag(bool start, double dx) {
  const auto w = working();
  const TimeNs current = start ? w.first : w.second;
  const double x = dragX_.count(start) ? dragX_[start] : geometry().xForTime(current);
  dragX_[start] = x + dx;
  const TimeNs wanted = geometry().timeForX(x + dx);
  const auto target = rangeEditAllowedTarget(start, wanted, w, edit().minSpanNs, window());
  if (!target) return;
  // Never against the drag's direction (a clamp on the other side).
  if ((dx > 0 && *target < current) || (dx < 0 && *target > current)) return;
  moveTo(start, *target);
  // A clamped move keeps the grip where the handle stopped rather than under the pointer.
  if (*target != wanted) dragX_[start] = geometry().xForTime(*target);
}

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
  scrollbar_->setVisible(!config_.recordingRange);
  if (config_.recordingRange) shading_ = new Shading(this);
  playhead_ = new Playhead(this);
  sub_ = controller_->listen([this](const TimelineState&) { relayout(); });
  relayout();
}

void TimelineView::setRangeEdit(std::optional<TimelineRangeEdit> edit) {
  if (edit == rangeEdit_) return;
  rangeEdit_ = std::move(edit);
  if (rangeEdit_ && config_.recordingRange && !rangeOverlay_) rangeOverlay_ = new RangeEditOverlay(this);
  if (rangeOverlay_) rangeOverlay_->clearPending();
  if (rangeOverlay_) rangeOverlay_->setVisible(rangeEdit_.has_value());
  relayout();
}

QWidget* TimelineView::rangeHandle(bool start) const {
  return rangeOverlay_ && rangeOverlay_->isVisibleTo(this) ? static_cast<QWidget*>(rangeOverlay_->handle(start)) : nullptr;
}

bool TimelineView::scrollbarShown() const { return scrollbar_->isVisibleTo(this); }

std::vector<QRectF> TimelineView::excludedRects() const {
  std::vector<QRectF> out;
  if (!config_.recordingRange) return out;
  const auto& s = controller_->state();
  const auto [recStart, recEnd] = *config_.recordingRange;
  const TimeRangeNs spans[] = {{recStart, rangeEdit_ ? rangeEdit_->startNs : s.startTime},
                               {rangeEdit_ ? rangeEdit_->endNs : s.endTime, recEnd}};
  const auto& g = geometry_;
  const double visible = static_cast<double>(g.visibleEndNs - g.visibleStartNs);
  const QRect body = shading_ ? shading_->geometry() : QRect();
  for (const auto& [start, end] : spans) {
    if (!(start < end)) continue;
    const double x = g.gutterWidth + pad() +
                     (visible > 0 ? static_cast<double>(start - g.visibleStartNs) * g.trackWidth / visible : 0.0);
    const double w = visible > 0 && g.trackWidth > 0 ? static_cast<double>(end - start) * g.trackWidth / visible : 0.0;
    out.emplace_back(x, body.top(), w, body.height());
  }
  return out;
}

void TimelineView::relayout() {
  const auto& s = controller_->state();
  const double available = width();
  const double pad = this->pad();
  const double trackWidth = std::clamp(available - config_.gutterWidth - 2 * pad, 0.0, available);
  const bool hasViewport = s.viewport.startTime < s.viewport.endTime;
  const auto& rec = config_.recordingRange;
  TimelineGeometry g{rec ? rec->first : s.startTime,
                     rec ? rec->second : s.endTime,
                     rec ? rec->first : (hasViewport ? s.viewport.startTime : s.startTime),
                     rec ? rec->second : (hasViewport ? s.viewport.endTime : s.endTime),
                     config_.gutterWidth,
                     trackWidth};
  if (rangeOverlay_ && !(g == geometry_)) rangeOverlay_->clearPending();
  geometry_ = g;
  int y = 0;
  if (config_.controls) {
    const int h = config_.controls->sizeHint().height();
    config_.controls->setGeometry(0, 0, width(), h);
    y = h;
  }
  const int gutter = static_cast<int>(config_.gutterWidth);
  const int inset = static_cast<int>(pad);
  header_->setGeometry(inset, y, gutter, kHeaderHeight);
  ruler_->setGeometry(inset + gutter, y, static_cast<int>(trackWidth), kHeaderHeight);
  ruler_->setTrackGeometry(g, rec.has_value());
  const int bodyTop = y;
  y += kHeaderHeight;
  for (auto& [gutterView, row] : rows_) {
    const int h = row->sizeHint().height();
    gutterView->setGeometry(inset, y, gutter, h);
    row->setGeometry(inset + gutter, y, static_cast<int>(trackWidth), h);
    row->setGeometryOfTrack(g);
    y += h;
  }
  const int scrollbarHeight = rec ? 0 : 12;
  const int bodyHeight = std::max(0, height() - bodyTop - scrollbarHeight);
  scrollbar_->setGeometry(gutter, std::max(y, height() - 12), static_cast<int>(trackWidth), 12);
  if (shading_) {
    shading_->setGeometry(0, bodyTop, width(), bodyHeight);
    shading_->raise();
    shading_->update();
  }
  playhead_->setGeometry(gutter + inset, bodyTop, static_cast<int>(trackWidth), bodyHeight);
  playhead_->raise();
  if (rangeOverlay_ && rangeEdit_) {
    rangeOverlay_->setGeometry(gutter, bodyTop, std::max(0, width() - gutter), bodyHeight);
    rangeOverlay_->raise();
    rangeOverlay_->rebuild();
  }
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
  if (config_.recordingRange) {
    e->ignore();
    return;
  }
  if (dx != 0 && geometry_.pixelsPerNs() > 0) {
    controller_->panBy(static_cast<TimeNs>(std::llround(dx / geometry_.pixelsPerNs())));
    e->accept();
    return;
  }
  e->ignore();
}

}  // namespace ostrel_common
