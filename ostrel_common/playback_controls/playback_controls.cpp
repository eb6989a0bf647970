#include "ostrel_common/playback_controls/playback_controls.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>
#include <cmath>

#include "ostrel_ui_kit/components/buttons/ui_kit_button.h"
#include "ostrel_ui_kit/components/common/os_icon_view.h"
#include "ostrel_ui_kit/components/slider/ui_kit_sliders.h"
#include "ostrel_ui_kit/foundation/color/ui_kit_color.h"
#include "ostrel_ui_kit/foundation/theme/ui_kit_theme.h"

namespace ostrel_common {

using namespace ostrel_ui_kit;

namespace {

constexpr QRgb kAccent = 0xFFA422E1;

// A round-capped arc with an arrow head and "15": the skip-15 glyph, forward or back.
class Skip15Button : public QWidget {
 public:
  Skip15Button(bool forward, std::function<void()> action, QWidget* parent)
      : QWidget(parent), forward_(forward), action_(std::move(action)) {
    setFixedSize(36, 36);
    setCursor(Qt::PointingHandCursor);
    setToolTip(forward ? QStringLiteral("Skip 15 seconds forward") : QStringLiteral("Skip 15 seconds back"));
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double w = width(), h = height(), r = 0.38 * w;
    const QColor colour = QColor::fromRgba(UIKitColor::getTextColor(this));
    QPen pen(colour, 2);
    pen.setCapStyle(Qt::RoundCap);
    p.setPen(pen);
    const double start = forward_ ? -0.4 : 3.54159, sweep = forward_ ? 4.8 : -4.8;
    // Qt measures angles counter-clockwise in sixteenths of a degree.
    p.drawArc(QRectF(w / 2 - r, h / 2 - r, 2 * r, 2 * r), static_cast<int>(-start * 180 / M_PI * 16),
              static_cast<int>(-sweep * 180 / M_PI * 16));
    const double x0 = w / 2 + 0.97 * r;
    QPainterPath head;
    if (forward_) {
      const double y0 = h / 2 - 0.25 * r;
      head.moveTo(x0 - 2, y0 - 6);
      head.lineTo(x0 + 4, y0);
      head.lineTo(x0 - 2, y0 + 3);
    } else {
      const double y0 = h / 2 + 0.25 * r;
      head.moveTo(x0 + 2, y0 - 6);
      head.lineTo(x0 - 4, y0);
      head.lineTo(x0 + 2, y0 + 3);
    }
    head.closeSubpath();
    p.fillPath(head, colour);
    QFont font = UIKitTheme::osLabelSmall().toFont();
    font.setPixelSize(10);
    font.setWeight(QFont::DemiBold);
    p.setFont(font);
    p.setPen(colour);
    p.drawText(rect(), Qt::AlignCenter, QStringLiteral("15"));
  }
  void mouseReleaseEvent(QMouseEvent* e) override {
    if (rect().contains(e->position().toPoint()) && action_) action_();
  }

 private:
  bool forward_;
  std::function<void()> action_;
};

// A white disc with a black play triangle or pause bars.
class PlayPauseButton : public QWidget {
 public:
  PlayPauseButton(std::function<void()> action, QWidget* parent) : QWidget(parent), action_(std::move(action)) {
    setFixedSize(40, 40);
    setCursor(Qt::PointingHandCursor);
  }
  void setPause(bool pause) {
    pause_ = pause;
    update();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(rect());
    p.setBrush(Qt::black);
    const QPointF c = QRectF(rect()).center();
    paintTransportGlyph(p, c, pause_ ? TransportGlyph::pause : TransportGlyph::play);
  }
  void mouseReleaseEvent(QMouseEvent* e) override {
    if (rect().contains(e->position().toPoint()) && action_) action_();
  }

 private:
  std::function<void()> action_;
  bool pause_ = false;
};

}  // namespace

QWidget* playbackIconButton(const char* icon, const QString& tooltip, std::function<void()> action, QWidget* parent) {
  auto* b = new UIKitButton({.style = UIKitButtonStyle::ghost,
                             .size = UIKitButtonSize::sm,
                             .icon = UIKitIconFromString::get(QString::fromLatin1(icon)),
                             .action = std::move(action)},
                            parent);
  b->setToolTip(tooltip);
  b->setFixedSize(36, 36);
  return b;
}

QString formatMillisecondsToTimestamp(std::int64_t ms) {
  if (ms < 0) ms = 0;
  const std::int64_t minutes = ms / 60'000;
  const std::int64_t seconds = ms / 1000 - minutes * 60;
  return QStringLiteral("%1:%2.%3")
      .arg(minutes, 2, 10, QLatin1Char('0'))
      .arg(seconds, 2, 10, QLatin1Char('0'))
      .arg(ms % 1000, 3, 10, QLatin1Char('0'));
}

void paintTransportGlyph(QPainter& p, const QPointF& c, TransportGlyph glyph, double size) {
  const double h = size / 2;
  switch (glyph) {
    case TransportGlyph::play: {
      QPainterPath tri;
      tri.moveTo(c.x() - 0.6 * h, c.y() - h);
      tri.lineTo(c.x() + h, c.y());
      tri.lineTo(c.x() - 0.6 * h, c.y() + h);
      tri.closeSubpath();
      p.drawPath(tri);
      break;
    }
    case TransportGlyph::pause:
      p.drawRoundedRect(QRectF(c.x() - 0.75 * h, c.y() - h, h / 2, size), 1, 1);
      p.drawRoundedRect(QRectF(c.x() + 0.25 * h, c.y() - h, h / 2, size), 1, 1);
      break;
    case TransportGlyph::stop:
      p.drawRoundedRect(QRectF(c.x() - 0.8 * h, c.y() - 0.8 * h, 1.6 * h, 1.6 * h), 1.5, 1.5);
      break;
  }
}

TransportGlyphButton::TransportGlyphButton(TransportGlyph glyph, std::function<void()> action, QWidget* parent,
                                           double glyphSize)
    : QWidget(parent), glyph_(glyph), action_(std::move(action)), size_(glyphSize) {
  setCursor(Qt::PointingHandCursor);
  setFixedSize(36, 36);
}

void TransportGlyphButton::setGlyph(TransportGlyph glyph) {
  glyph_ = glyph;
  update();
}

void TransportGlyphButton::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  QColor ink = QColor::fromRgba(UIKitColor::getTextColor(this));
  if (!isEnabled() || !action_) ink.setAlphaF(0.3f);
  p.setPen(Qt::NoPen);
  p.setBrush(ink);
  paintTransportGlyph(p, QRectF(rect()).center(), glyph_, size_);
}

void TransportGlyphButton::mouseReleaseEvent(QMouseEvent* e) {
  if (isEnabled() && action_ && rect().contains(e->position().toPoint())) action_();
}

QString playbackSpeedLabel(double speed) {
  QString text = QString::number(speed, 'g', 15);
  if (!text.contains('.')) text += QStringLiteral(".0");
  return text + QStringLiteral("x");
}

QString formatDurationToTimestamp(std::chrono::milliseconds duration) {
  return formatMillisecondsToTimestamp(duration.count());
}

namespace playback_controls_detail {

QString formatTimeCompact(const QString& text) {
  const QStringList parts = text.split(':');
  if (parts.size() != 2) return text;
  bool okM = false, okS = false;
  const qint64 minutes = parts[0].toLongLong(&okM);
  const qint64 seconds = parts[1].section('.', 0, 0).toLongLong(&okS);
  if (!okM || !okS) return text;
  if (minutes < 60) return QStringLiteral("%1:%2").arg(minutes).arg(seconds, 2, 10, QLatin1Char('0'));
  return QStringLiteral("%1:%2:%3")
      .arg(minutes / 60)
      .arg(minutes % 60, 2, 10, QLatin1Char('0'))
      .arg(seconds, 2, 10, QLatin1Char('0'));
}

QString formatProgressToTime(double fraction, const QString& totalTimeText, const QString& currentTimeText) {
  const QStringList parts = totalTimeText.split(':');
  if (parts.size() != 2) return currentTimeText;
  bool okM = false, okS = false, okMs = true;
  const qint64 minutes = parts[0].toLongLong(&okM);
  const qint64 seconds = parts[1].section('.', 0, 0).toLongLong(&okS);
  const QString msText = parts[1].section('.', 1, 1);
  const qint64 millis = msText.isEmpty() ? 0 : msText.toLongLong(&okMs);
  if (!okM || !okS || !okMs) return currentTimeText;
  const double total = static_cast<double>((minutes * 60 + seconds) * 1000 + millis);
  return formatMillisecondsToTimestamp(std::llround(total * fraction));
}

QString formatFrameCounter(int currentFrame, int totalFrames) {
  const int digits = QString::number(totalFrames).size();
  const QString number = totalFrames < 1 ? QStringLiteral("0") : QString::number(currentFrame + 1);
  return number.rightJustified(digits, ' ') + QStringLiteral("/") + QString::number(totalFrames);
}

int frameCounterWidth(int totalFrames) { return 16 * static_cast<int>(QString::number(totalFrames).size()) + 14; }

}  // namespace playback_controls_detail

using namespace playback_controls_detail;

const std::vector<double>& PlaybackControls::speeds() {
  static const std::vector<double> values{0.25, 0.5, 1.0, 1.5, 2.0};
  return values;
}

PlaybackControls::PlaybackControls(PlaybackControlsState state, Callbacks callbacks, PlaybackControlsConfig config,
                                   double height, QWidget* parent)
    : QWidget(parent), state_(std::move(state)), callbacks_(std::move(callbacks)), config_(config) {
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, QColor::fromRgba(UIKitColor::getAppToolbarColor(this)));
  setPalette(pal);
  setMinimumHeight(static_cast<int>(height));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(16, 8, 16, 8);
  column->setSpacing(8);
  column->addStretch(1);
  auto* timeRow = new QHBoxLayout;
  current_ = osMakeLabel({}, UIKitTheme::osLabelSmall(), UIKitColor::getTextColor(this), this);
  current_->setFixedWidth(70);
  current_->installEventFilter(this);
  if (callbacks_.onCurrentTimeTap) current_->setCursor(Qt::PointingHandCursor);
  total_ = osMakeLabel({}, UIKitTheme::osLabelSmall(), UIKitColor::getTextColor(this), this);
  total_->setFixedWidth(70);
  total_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  slider_ = new UIKitVideoTimelineSlider({.progress = state_.progress,
                                          .totalDuration = state_.totalDuration,
                                          .onChangeStart =
                                              [this] {
                                                dragging_ = true;
                                                dragValue_ = state_.progress;
                                                if (callbacks_.onSeekStart) callbacks_.onSeekStart();
                                              },
                                          .onChanged =
                                              [this](double v) {
                                                dragValue_ = v;
                                                refresh();
                                                if (callbacks_.onSeek) callbacks_.onSeek(v);
                                              },
                                          .onChangeEnd =
                                              [this](double v) {
                                                dragging_ = false;
                                                refresh();
                                                if (callbacks_.onSeekEnd) callbacks_.onSeekEnd(v);
                                              }},
                                         this);
  timeRow->addWidget(current_);
  timeRow->addWidget(slider_, 1);
  timeRow->addWidget(total_);
  column->addLayout(timeRow);
  auto* controls = new QHBoxLayout;
  controls->addStretch(1);
  auto* speed = osMakeLabel({}, UIKitTheme::osLabelMedium(), UIKitColor::getTextColor(this), this);
  speed->setContentsMargins(8, 4, 8, 4);
  speed->setToolTip(QStringLiteral("Playback speed"));
  speed->setCursor(Qt::PointingHandCursor);
  speed->installEventFilter(this);
  speed_ = speed;
  controls->addWidget(speed);
  controls->addSpacing(16);
  controls->addWidget(new Skip15Button(false, [this] { if (callbacks_.onSkipBackward) callbacks_.onSkipBackward(); }, this));
  controls->addSpacing(12);
  controls->addWidget(playbackIconButton("lightChevronLeft", QStringLiteral("Previous frame"),
                                 [this] { if (callbacks_.onPreviousFrame) callbacks_.onPreviousFrame(); }, this));
  controls->addSpacing(12);
  playPause_ = new PlayPauseButton([this] { if (callbacks_.onPlayPause) callbacks_.onPlayPause(); }, this);
  controls->addWidget(playPause_);
  controls->addSpacing(12);
  controls->addWidget(playbackIconButton("lightChevronRight", QStringLiteral("Next frame"),
                                 [this] { if (callbacks_.onNextFrame) callbacks_.onNextFrame(); }, this));
  controls->addSpacing(12);
  controls->addWidget(new Skip15Button(true, [this] { if (callbacks_.onSkipForward) callbacks_.onSkipForward(); }, this));
  if (config_.showLoopButton) {
    controls->addSpacing(16);
    loop_ = playbackIconButton("lightArrowsRotate", QString(), [this] { if (callbacks_.onToggleLoop) callbacks_.onToggleLoop(); }, this);
    controls->addWidget(loop_);
  }
  if (config_.showFrameCounter) {
    controls->addSpacing(16);
    counter_ = osMakeLabel({}, UIKitTheme::osLabelSmall(), UIKitColor::getTextColor(this), this);
    counter_->setAlignment(Qt::AlignCenter);
    QFont mono = counter_->font();
    mono.setStyleHint(QFont::Monospace);
    mono.setFamilies({QStringLiteral("Roboto Mono"), mono.family()});
    counter_->setFont(mono);
    controls->addWidget(counter_);
  }
  controls->addStretch(1);
  column->addLayout(controls);
  column->addStretch(1);
  refresh();
}

void PlaybackControls::setState(PlaybackControlsState state) {
  state_ = std::move(state);
  refresh();
}

QString PlaybackControls::currentTimeShown() const {
  const QString longForm =
      dragging_ ? formatProgressToTime(dragValue_, state_.totalTimeText, state_.currentTimeText) : state_.currentTimeText;
  return formatTimeCompact(longForm);
}

QString PlaybackControls::totalTimeShown() const { return formatTimeCompact(state_.totalTimeText); }

QString PlaybackControls::frameCounterShown() const {
  return formatFrameCounter(state_.currentFrame, state_.totalFrames);
}

std::vector<std::pair<QString, bool>> PlaybackControls::speedEntries() const {
  std::vector<std::pair<QString, bool>> out;
  for (double s : speeds()) out.emplace_back(playbackSpeedLabel(s), std::abs(s - state_.playbackSpeed) < 0.01);
  return out;
}

void PlaybackControls::refresh() {
  current_->setText(currentTimeShown());
  total_->setText(totalTimeShown());
  if (!dragging_) slider_->setProgress(state_.progress);
  static_cast<QLabel*>(speed_)->setText(playbackSpeedLabel(state_.playbackSpeed));
  static_cast<PlayPauseButton*>(playPause_)->setPause(showsPauseIcon());
  if (loop_) {
    auto* loop = static_cast<UIKitButton*>(loop_);
    auto lc = loop->config();
    lc.customColor = state_.isLooping ? std::optional<QRgb>(kAccent) : std::nullopt;
    loop->setConfig(lc);
    loop->setToolTip(state_.isLooping ? QStringLiteral("Loop: On") : QStringLiteral("Loop: Off"));
  }
  if (counter_) {
    counter_->setText(frameCounterShown());
    counter_->setFixedWidth(frameCounterWidth(state_.totalFrames));
  }
}

bool PlaybackControls::eventFilter(QObject* watched, QEvent* e) {
  if (e->type() != QEvent::MouseButtonRelease) return false;
  if (watched == current_ && callbacks_.onCurrentTimeTap) {
    callbacks_.onCurrentTimeTap(dragging_ ? formatProgressToTime(dragValue_, state_.totalTimeText, state_.currentTimeText)
                                          : state_.currentTimeText);
    return true;
  }
  if (watched == speed_) {
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->addAction(QStringLiteral("Playback speed"))->setEnabled(false);
    menu->addSeparator();
    for (double s : speeds()) {
      auto* action = menu->addAction(playbackSpeedLabel(s), this, [this, s] {
        if (callbacks_.onSpeedChanged) callbacks_.onSpeedChanged(s);
      });
      action->setCheckable(true);
      action->setChecked(std::abs(s - state_.playbackSpeed) < 0.01);
    }
    menu->popup(speed_->mapToGlobal(QPoint(0, -300)));
    return true;
  }
  return false;
}

}  // namespace ostrel_common
