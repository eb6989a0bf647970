#include "ostrel_video_player/video_controls_overlay.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>

#include "ostrel_common/playback_controls/playback_controls.h"
#include "ostrel_ui_kit/foundation/tokens/ostrel_token_theme.h"

namespace ostrel_video_player {

namespace {
constexpr double kSlot = 32;

// Room for the longest time text of the strip.
double timeWidth(const QWidget* w) {
  const QFont font = ostrel_ui_kit::OstrelTokenTheme::of(w).caption.toFont();
  return QFontMetricsF(font).horizontalAdvance(QStringLiteral("00:00:00.000 / 00:00:00.000")) + 12;
}
}  // namespace

VideoControlsOverlay::VideoControlsOverlay(Actions actions, QWidget* parent)
    : QWidget(parent), actions_(std::move(actions)) {
  setObjectName("jx-video-controls");
  setCursor(Qt::PointingHandCursor);
}

void VideoControlsOverlay::setShown(const Shown& shown) {
  if (shown == shown_) return;
  shown_ = shown;
  update();
}

QRectF VideoControlsOverlay::slot(Control control) const {
  const double h = height();
  switch (control) {
    case Control::previous: return {4, 0, kSlot, h};
    case Control::playPause: return {4 + kSlot, 0, kSlot, h};
    case Control::next: return {4 + 2 * kSlot, 0, kSlot, h};
    case Control::mute: return {width() - 4 - 2 * kSlot, 0, kSlot, h};
    case Control::fullScreen: return {width() - 4 - kSlot, 0, kSlot, h};
    default: return {};
  }
}

QRectF VideoControlsOverlay::seekTrack() const {
  const double left = 4 + 3 * kSlot + timeWidth(this);
  const double right = width() - 4 - 2 * kSlot - 8;
  return {left, height() / 2.0 - 2, std::max(0.0, right - left), 4};
}

VideoControlsOverlay::Control VideoControlsOverlay::controlAt(double x, double* fraction) const {
  for (Control c : {Control::previous, Control::playPause, Control::next, Control::mute, Control::fullScreen}) {
    const QRectF r = slot(c);
    if (x >= r.left() && x < r.right()) return c;
  }
  const QRectF track = seekTrack();
  if (track.width() > 0 && x >= track.left() - 6 && x <= track.right() + 6) {
    if (fraction) *fraction = std::clamp((x - track.left()) / track.width(), 0.0, 1.0);
    return Control::seek;
  }
  return Control::none;
}

void VideoControlsOverlay::mousePressEvent(QMouseEvent* e) {
  double fraction = 0;
  const Control c = controlAt(e->position().x(), &fraction);
  seeking_ = c == Control::seek;
  switch (c) {
    case Control::previous:
      if (shown_.canSkip && actions_.skip) actions_.skip(-1);
      break;
    case Control::next:
      if (shown_.canSkip && actions_.skip) actions_.skip(+1);
      break;
    case Control::playPause:
      if (actions_.togglePlay) actions_.togglePlay();
      break;
    case Control::seek:
      if (actions_.seekToFraction) actions_.seekToFraction(fraction);
      break;
    case Control::mute:
      if (actions_.toggleMute) actions_.toggleMute();
      break;
    case Control::fullScreen:
      if (actions_.toggleFullScreen) actions_.toggleFullScreen();
      break;
    case Control::none: break;
  }
  e->accept();  // never reaches the hold-to-pause of the view
}

void VideoControlsOverlay::mouseMoveEvent(QMouseEvent* e) {
  if (!seeking_ || !(e->buttons() & Qt::LeftButton)) return;
  const QRectF track = seekTrack();
  if (track.width() <= 0 || !actions_.seekToFraction) return;
  actions_.seekToFraction(std::clamp((e->position().x() - track.left()) / track.width(), 0.0, 1.0));
}

void VideoControlsOverlay::paintEvent(QPaintEvent*) {
  const auto tokens = ostrel_ui_kit::OstrelTokenTheme::of(this);
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  QColor shade = QColor::fromRgba(tokens.staticBlack);
  shade.setAlphaF(0.55f);
  p.fillRect(rect(), shade);
  const QColor ink = QColor::fromRgba(tokens.staticWhite);
  QColor faded = ink;
  faded.setAlphaF(0.35f);
  p.setPen(Qt::NoPen);

  // Previous and next: a bar beside a triangle, faded without a playlist.
  for (int dir : {-1, +1}) {
    const QPointF c = slot(dir < 0 ? Control::previous : Control::next).center();
    p.setBrush(shown_.canSkip ? ink : faded);
    QPainterPath tri;
    tri.moveTo(c.x() - dir * 4, c.y() - 6);
    tri.lineTo(c.x() + dir * 4, c.y());
    tri.lineTo(c.x() - dir * 4, c.y() + 6);
    tri.closeSubpath();
    p.drawPath(tri);
    p.drawRect(QRectF(c.x() + dir * 4 - (dir > 0 ? 0 : 2), c.y() - 6, 2, 12));
  }
  p.setBrush(ink);
  ostrel_common::paintTransportGlyph(p, slot(Control::playPause).center(),
                                     shown_.playing ? ostrel_common::TransportGlyph::pause
                                                    : ostrel_common::TransportGlyph::play,
                                     14);

  p.setPen(ink);
  p.setFont(tokens.caption.toFont());
  const QString time = ostrel_common::formatDurationToTimestamp(shown_.position) + " / " +
                       ostrel_common::formatDurationToTimestamp(shown_.duration);
  p.drawText(QRectF(4 + 3 * kSlot + 4, 0, timeWidth(this) - 8, height()), Qt::AlignVCenter | Qt::AlignLeft, time);
  p.setPen(Qt::NoPen);

  const QRectF track = seekTrack();
  if (track.width() > 0) {
    p.setBrush(faded);
    p.drawRoundedRect(track, 2, 2);
    const double f = shown_.duration.count() > 0
                         ? std::clamp(double(shown_.position.count()) / double(shown_.duration.count()), 0.0, 1.0)
                         : 0.0;
    p.setBrush(ink);
    p.drawRoundedRect(QRectF(track.left(), track.top(), track.width() * f, track.height()), 2, 2);
    p.drawEllipse(QPointF(track.left() + track.width() * f, track.center().y()), 5, 5);
  }

  // Speaker, crossed out while muted.
  const QPointF s = slot(Control::mute).center();
  QPainterPath speaker;
  speaker.moveTo(s.x() - 7, s.y() - 3);
  speaker.lineTo(s.x() - 3, s.y() - 3);
  speaker.lineTo(s.x() + 2, s.y() - 7);
  speaker.lineTo(s.x() + 2, s.y() + 7);
  speaker.lineTo(s.x() - 3, s.y() + 3);
  speaker.lineTo(s.x() - 7, s.y() + 3);
  speaker.closeSubpath();
  p.setBrush(ink);
  p.drawPath(speaker);
  p.setPen(QPen(ink, 1.6));
  p.setBrush(Qt::NoBrush);
  if (shown_.muted) {
    p.drawLine(QPointF(s.x() + 4, s.y() - 4), QPointF(s.x() + 10, s.y() + 4));
    p.drawLine(QPointF(s.x() + 10, s.y() - 4), QPointF(s.x() + 4, s.y() + 4));
  } else {
    p.drawArc(QRectF(s.x() - 2, s.y() - 6, 10, 12), -50 * 16, 100 * 16);
  }
  // Full screen: four corners.
  const QRectF f = QRectF(slot(Control::fullScreen).center() - QPointF(7, 6), QSizeF(14, 12));
  for (const auto& [corner, dx, dy] : {std::tuple{f.topLeft(), 1, 1}, std::tuple{f.topRight(), -1, 1},
                                       std::tuple{f.bottomLeft(), 1, -1}, std::tuple{f.bottomRight(), -1, -1}}) {
    p.drawLine(corner, corner + QPointF(dx * 4, 0));
    p.drawLine(corner, corner + QPointF(0, dy * 4));
  }
}

}  // namespace ostrel_video_player
